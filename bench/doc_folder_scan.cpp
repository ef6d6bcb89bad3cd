// How long the document list takes to read a working folder with many files: the scan runs on
// every refresh, while the user waits for the list.

#include "platform/controls/document_list.h"
#include "platform/controls/document_list_records.h"
#include "platform/core/message_loop.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "platform/system/doc_folder.h"
#include "platform/system/native_text.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder with `folders` subfolders of `perFolder` files each, a quarter of them documents.
class Tree {
public:
    Tree(int folders, int perFolder) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vk-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        for (int f = 0; f <= folders; ++f) {
            const std::filesystem::path folder =
                std::filesystem::path(f == 0 ? path_ : path_ + "/folder" + std::to_string(f));
            std::filesystem::create_directories(folder);
            for (int i = 0; i < perFolder; ++i) {
                const char* extension = i % 4 == 0 ? ".vkc" : ".txt";
                std::ofstream(folder / ("File " + std::to_string(i) + extension)) << "x";
            }
        }
    }
    ~Tree() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void ScanDocuments(benchmark::State& state) {
    const Tree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::u16string folder = platform::TextFromNative(tree.Path());
    std::vector<platform::DocumentInfo> documents;
    for (auto _ : state) {
        platform::ScanDocuments(folder, u"*.vkc", documents);
        benchmark::DoNotOptimize(documents.data());
    }
    state.counters["documents"] = static_cast<double>(documents.size());
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1) * state.range(1));
}
BENCHMARK(ScanDocuments)
    ->Args({0, 100})
    ->Args({20, 100})
    ->Args({100, 200})
    ->Unit(benchmark::kMillisecond);

// The course list shown again after the learning page saved one course (a new file renamed over
// it): only that row is looked at, where a full read costs the scan above. Without a change
// the refresh reads nothing.
void CourseListAfterOneSave(benchmark::State& state) {
    const Tree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::u16string folder = platform::TextFromNative(tree.Path());
    const bool save = state.range(2) != 0;
    platform::HeadlessFrontend frontend;
    platform::Device system{&frontend};
    const platform::WindowHandle frame =
        platform::MakeWindow(0, u"Static", u"", platform::Style::Popup | platform::Style::Visible,
                             0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    platform::DocListCreateRecord record;
    record.size = platform::DocListCreateRecordSize;
    record.parent = frame;
    record.folder = folder.c_str();
    record.filter = u"Course Files\0*.vkc\0";
    record.controlId = 9292;
    record.flags = 0x50000000;
    const platform::WindowHandle list = platform::CreateDocumentList(&record);
    const std::filesystem::path course = std::filesystem::path(tree.Path()) / "File 0.vkc";
    const std::filesystem::path saved = std::filesystem::path(tree.Path()) / ".File 0.vkc.tmp";
    for (auto _ : state) {
        if (save) {
            state.PauseTiming();
            std::ofstream(saved) << "saved";
            std::filesystem::rename(saved, course);
            state.ResumeTiming();
        }
        platform::SendMessage(list, platform::DocListMsg::Refresh, 0, 0);
    }
    platform::DestroyWindow(frame);
}
BENCHMARK(CourseListAfterOneSave)
    ->Args({100, 200, 0})
    ->Args({100, 200, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
