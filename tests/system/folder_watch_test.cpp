/*
 * Makes one change at a time in a freshly watched folder and checks how FolderWatch classifies it,
 * once by system notices and once by modification times. The table holds an expected answer for
 * each means, because times are coarser: they name no files and react to any entry that comes or
 * goes. An answer stays until the files are taken or the folder is watched again.
 */
#include "platform/system/folder_watch.h"
#include "platform/system/native_text.h"
#include "tests/system/system_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using platform::FolderWatch;
using systemtest::TempDir;
using Change = FolderWatch::Change;
namespace fs = std::filesystem;

// One change with the answer due under each means. Rewriting old.vkc in place gives Files by
// notices but None by times, since a folder's time moves only when its entries change. Adding
// notes.txt is the reverse: None by notices, Folder by times.
struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;
    Change withNotices;
    std::vector<std::string> files; // what the notices name, for Change::Files
    Change byTimes;                 // comparing the folders' modification times only
};

// Each change is made in a fresh folder of course files, after the watch started.
const Case Cases[] = {
    {"nothing", [](const TempDir&) {}, Change::None, {}, Change::None},
    {"a course appears",
     [](const TempDir& d) { d.File("new.vkc"); },
     Change::Files,
     {"new.vkc"},
     Change::Folder},
    {"one in a folder below",
     [](const TempDir& d) { d.File("sub/new.VKC"); },
     Change::Files,
     {"sub/new.VKC"},
     Change::Folder},
    {"a course is removed",
     [](const TempDir& d) { fs::remove(d / "old.vkc"); },
     Change::Files,
     {"old.vkc"},
     Change::Folder},
    {"a course is renamed",
     [](const TempDir& d) { fs::rename(d / "sub/in.vkc", d / "sub/out.vkc"); },
     Change::Files,
     {"sub/in.vkc", "sub/out.vkc"},
     Change::Folder},
    {"a course is rewritten in place",
     [](const TempDir& d) { d.File("old.vkc", "longer"); },
     Change::Files,
     {"old.vkc"},
     Change::None},
    {"a folder below appears",
     [](const TempDir& d) { d.Folder("more"); },
     Change::Folder,
     {},
     Change::Folder},
    {"another kind of file",
     [](const TempDir& d) { d.File("notes.txt"); },
     Change::None,
     {},
     Change::Folder},
    {"a hidden file",
     [](const TempDir& d) { d.File(".old.vkc.tmp-1"); },
     Change::None,
     {},
     Change::Folder},
    {"two levels down",
     [](const TempDir& d) { d.File("sub/deep/x.vkc"); },
     Change::None,
     {},
     Change::None},
    {"the folder goes",
     [](const TempDir& d) { fs::remove_all(d.Path()); },
     Change::Folder,
     {},
     Change::Folder},
};

TEST(FolderWatchTest, OnlyChangesToWhatTheListShowsCount) {
    for (const FolderWatch::Means means : {FolderWatch::Means::Notices, FolderWatch::Means::Times})
        for (const Case& c : Cases) {
            const bool notices = means == FolderWatch::Means::Notices;
            SCOPED_TRACE(std::string(c.what) + (notices ? "" : " (times)"));
            TempDir dir;
            dir.File("old.vkc");
            dir.File("sub/in.vkc");
            dir.Folder("sub/deep");
            FolderWatch watch(means);
            // Before the first Watch the answer is Folder, so a caller that asks too early is told
            // to read the folder.
            EXPECT_EQ(watch.Look(), Change::Folder) << "never read";
            watch.Watch(platform::TextFromNative(dir.Path()), u"*.vkc");
            // Only notices come with a descriptor to wait on; comparing times needs repeated calls
            // of Look.
            EXPECT_EQ(watch.FileDescriptor() >= 0, notices);
            // Modification times have a coarse clock on some file systems.
            if (!notices)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Must come after Watch, which sets the state that changes are measured against.
            c.make(dir);
            const Change expected = notices ? c.withNotices : c.byTimes;
            EXPECT_EQ(watch.Look(), expected);
            // Look does not use up the change, so asking twice gives the same answer.
            EXPECT_EQ(watch.Look(), expected) << "asked again";
            if (expected == Change::Files) {
                std::vector<std::string> files = watch.TakeFiles();
                // Sorted because the order of the names is not part of the check; a rename yields
                // both the old and the new one.
                std::sort(files.begin(), files.end());
                EXPECT_EQ(files, c.files);
                EXPECT_EQ(watch.Look(), Change::None) << "once taken";
            }
            // The last case removes the folder itself, which leaves nothing to watch again. In the
            // others a new Watch clears whatever was pending.
            if (fs::exists(dir.Path())) {
                watch.Watch(platform::TextFromNative(dir.Path()), u"*.vkc");
                EXPECT_EQ(watch.Look(), Change::None) << "a fresh watch has seen nothing";
            }
        }
}

} // namespace
