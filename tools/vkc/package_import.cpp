#include "tools/vkc/package_import.h"

#include <filesystem>

#include "model/course.h"
#include "platform/system/file_hold.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/import_entries.h"
#include "tools/vkc/import_target.h"
#include "tools/vkc/package_entries.h"
#include "tools/vkc/visible_text.h"

namespace {

constexpr size_t ShownSkips = 3;

} // namespace

int RunPackageImport(Course& course, std::string_view file, const std::string& package,
                     std::string_view shown, const ImportOptions& options, OutBuffer& out,
                     OutBuffer& err) {
    auto fail = [&](std::string_view what, int status) {
        err.Write("vkc: ");
        WriteVisible(what, err); // names from the command line and the package are quoted in it
        err.Write("; nothing imported\n");
        return status;
    };
    std::u16string path;
    if (!CoursePath(file, path))
        return fail(std::string(file) + ": the path is too long for a course", 2);

    PackageNotes notes;
    std::string problem;
    if (!notes.Open(package, problem))
        return fail(std::string(shown) + ": " + problem, 1);

    // Another import making the same missing course: this one waits, then adds to its file.
    platform::FolderHold making;
    if (!PathExists(file))
        making.Take(std::string(file).c_str());
    // While the program has the course open, its next save would undo the import.
    platform::ExclusiveFileHold hold;
    if (std::string_view held = HoldRefusal(hold.Take(std::string(file).c_str())); !held.empty())
        return fail(std::string(file) + std::string(held), 1);
    std::error_code error;
    bool isNew = std::filesystem::symlink_status(std::filesystem::path(file), error).type() ==
                 std::filesystem::file_type::not_found;
    if (isNew) {
        course.Reset(false);
        course.direction = 1;
    } else {
        std::string reason;
        LoadOutcome outcome = LoadCourse(course, file, reason);
        if (outcome != LoadOutcome::Loaded)
            return fail(std::string(file) + ": " + reason, outcome == LoadOutcome::Failed ? 1 : 2);
    }

    DuplicateRule duplicates = options.hasDuplicateRule ? options.duplicates : DuplicateRule::Skip;
    ImportLayout layout; // the texts are plain already
    ImportTarget target(course, path.c_str());
    EntryImporter importer(course, target, options, layout, duplicates, err);
    int32_t number = 0;                       // entries are reported by their place in the package
    std::vector<SkippedNote> skipped, noText; // the second filled on the import's thread
    // Every note names its deck, as a line with a lesson column does: --lesson does not apply.
    // The entries go to the importer as they come, which writes a new course's lessons out
    // while they are filled as long as the notes come deck by deck.
    std::string score;
    auto take = [&](const PackageEntry& entry) {
        // A side that shows nothing as text is told by its note, which the user can find.
        if (entry.a.empty() || entry.b.empty()) {
            noText.push_back({entry.note, entry.a.empty() && entry.b.empty()
                                              ? "both sides show no text"
                                          : entry.a.empty() ? "its question shows no text"
                                                            : "its answer shows no text"});
            return;
        }
        score = std::to_string(entry.score);
        importer.Add(++number, {entry.a, entry.b, entry.lesson, score});
    };
    if (!notes.ForEachEntry(options.fields, take, skipped, problem))
        return fail(std::string(shown) + ": " + problem, 1);
    skipped.insert(skipped.end(), noText.begin(), noText.end());
    for (size_t i = 0; i < skipped.size() && i < ShownSkips; ++i) {
        err.Write("vkc: note ");
        err.Write(std::to_string(skipped[i].id));
        err.Write(": skipped: ");
        WriteVisible(skipped[i].why, err);
        err.Put('\n');
    }
    if (skipped.size() > ShownSkips) {
        err.Write("vkc: ");
        err.WriteInt(int64_t(skipped.size() - ShownSkips));
        err.Write(" more notes skipped\n");
    }
    importer.ReportUnshown();
    bool changed = importer.Added() > 0 || importer.Updated() > 0;
    if (isNew)
        course.currentLesson = course.lessons.size > 0 ? 0 : -1;
    if (changed && !target.Save())
        return fail(std::string(file) + ": cannot be saved", 1);
    err.Flush();
    importer.WriteSummary(out, int64_t(skipped.size()));
    if (!changed && importer.AlreadyThere() == 0) {
        err.Write("vkc: no note of ");
        WriteVisible(shown, err);
        err.Write(" gave an entry; ");
        WriteVisible(file, err);
        err.Write(isNew ? " is not made\n" : " stays as it was\n");
        return 1;
    }
    return 0;
}
