// The Add Entries dialog's OK on a full box: 15,999 characters of "A|B" lines parsed in the
// dialog's fixed buffers and added to the current lesson. The dialog runs modeless in a
// headless window system so that OK reads the text from a real edit box.

#include "editing/add_entries_dialog.h"
#include "framework/app_base.h"
#include "model/course.h"
#include "model/lesson.h"
#include "platform/core/window_system.h"
#include "platform/device/device.h"
#include "platform/dialogs/dialogs.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "resources/program_module.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

class BenchApp : public AppBase {
public:
    void CreateMainWindow() override {}
};

// Lines of the form "wordNNN|Wort NNN" up to the box's 15,999 characters.
std::u16string FullBox(int* lines) {
    std::u16string text;
    *lines = 0;
    for (int i = 0;; ++i) {
        std::u16string number;
        for (int n = i; n > 0 || number.empty(); n /= 10)
            number.insert(number.begin(), static_cast<char16_t>(u'0' + n % 10));
        const std::u16string line = u"word" + number + u"|Wort " + number + u"\r\n";
        if (text.size() + line.size() > 15999)
            return text;
        text += line;
        ++*lines;
    }
}

void BM_AddEntriesFullBox(benchmark::State& state) {
    platform::HeadlessFrontend frontend;
    platform::Device system{&frontend};
    BenchApp app;
    app.instance = ProgramInstance();
    auto course = std::make_unique<Course>();
    auto dialog = std::make_unique<AddEntriesDialog>();
    dialog->course = course.get();
    dialog->CreateModeless(AddEntriesDialog::TemplateId, nullptr, nullptr);
    int lines = 0;
    const std::u16string text = FullBox(&lines);
    platform::SetItemText(dialog->GetHandle(), AddEntriesDialog::TextBoxId, text.c_str());
    for (auto _ : state) {
        dialog->OnOK();
        state.PauseTiming();
        if (course->LessonAt(0)->EntryCount() != lines)
            state.SkipWithError("not every line became an entry");
        course->Reset(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines"] = lines;
    dialog.reset();
    course.reset();
}
BENCHMARK(BM_AddEntriesFullBox)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
