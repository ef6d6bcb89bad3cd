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

    PackageEntries entries;
    std::string problem;
    if (!ReadPackageEntries(package, options.fields, entries, problem))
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
    int32_t number = 0; // entries are reported by their place in the package
    // Every note names its deck, as a line with a lesson column does: --lesson does not apply.
    for (const PackageLesson& lesson : entries.lessons) {
        for (const PackageEntry& entry : lesson.entries) {
            // A side that shows nothing as text is told by its note, which the user can find.
            if (entry.a.empty() || entry.b.empty()) {
                entries.skipped.push_back(
                    {entry.note, entry.a.empty() && entry.b.empty() ? "both sides show no text"
                                 : entry.a.empty()                  ? "its question shows no text"
                                                                    : "its answer shows no text"});
                continue;
            }
            std::string score = std::to_string(entry.score);
            importer.Add(++number, {entry.a, entry.b, lesson.name, score});
        }
    }
    for (size_t i = 0; i < entries.skipped.size() && i < ShownSkips; ++i) {
        err.Write("vkc: note ");
        err.Write(std::to_string(entries.skipped[i].id));
        err.Write(": skipped: ");
        WriteVisible(entries.skipped[i].why, err);
        err.Put('\n');
    }
    if (entries.skipped.size() > ShownSkips) {
        err.Write("vkc: ");
        err.WriteInt(int64_t(entries.skipped.size() - ShownSkips));
        err.Write(" more notes skipped\n");
    }
    importer.ReportUnshown();
    bool changed = importer.Added() > 0 || importer.Updated() > 0;
    if (isNew)
        course.currentLesson = course.lessons.size > 0 ? 0 : -1;
    if (changed && !target.Save())
        return fail(std::string(file) + ": cannot be saved", 1);
    err.Flush();
    importer.WriteSummary(out, int64_t(entries.skipped.size()));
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
