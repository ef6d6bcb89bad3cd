#include "platform/system/folder_watch.h"
#include "platform/system/native_text.h"
#include "tests/system/system_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

namespace {

using platform::FolderWatch;
using systemtest::TempDir;
namespace fs = std::filesystem;

struct Change {
    const char* what;
    std::function<void(const TempDir&)> make;
    bool counts;        // with notices
    bool countsByTimes; // comparing the folders' modification times only
};

// Each change is made in a fresh folder of course files, after the watch started.
const Change Changes[] = {
    {"nothing", [](const TempDir&) {}, false, false},
    {"a course appears", [](const TempDir& d) { d.File("new.vkc"); }, true, true},
    {"one in a folder below", [](const TempDir& d) { d.File("sub/new.VKC"); }, true, true},
    {"a course is removed", [](const TempDir& d) { fs::remove(d / "old.vkc"); }, true, true},
    {"a course is renamed",
     [](const TempDir& d) { fs::rename(d / "sub/in.vkc", d / "sub/out.vkc"); }, true, true},
    {"a course is rewritten in place", [](const TempDir& d) { d.File("old.vkc", "longer"); }, true,
     false},
    {"a folder below appears", [](const TempDir& d) { d.Folder("more"); }, true, true},
    {"another kind of file", [](const TempDir& d) { d.File("notes.txt"); }, false, true},
    {"a hidden file", [](const TempDir& d) { d.File(".old.vkc.tmp-1"); }, false, true},
    {"two levels down", [](const TempDir& d) { d.File("sub/deep/x.vkc"); }, false, false},
    {"the folder goes", [](const TempDir& d) { fs::remove_all(d.Path()); }, true, true},
};

TEST(FolderWatchTest, OnlyChangesToWhatTheListShowsCount) {
    for (const FolderWatch::Means means : {FolderWatch::Means::Notices, FolderWatch::Means::Times})
        for (const Change& change : Changes) {
            SCOPED_TRACE(std::string(change.what) +
                         (means == FolderWatch::Means::Times ? " (times)" : ""));
            TempDir dir;
            dir.File("old.vkc");
            dir.File("sub/in.vkc");
            dir.Folder("sub/deep");
            FolderWatch watch(means);
            EXPECT_TRUE(watch.Changed()) << "never read";
            watch.Watch(platform::TextFromNative(dir.Path()), u"*.vkc");
            EXPECT_EQ(watch.FileDescriptor() >= 0, means == FolderWatch::Means::Notices);
            // Modification times have a coarse clock on some file systems.
            if (means == FolderWatch::Means::Times)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            change.make(dir);
            const bool expected =
                means == FolderWatch::Means::Times ? change.countsByTimes : change.counts;
            EXPECT_EQ(watch.Changed(), expected);
            EXPECT_EQ(watch.Changed(), expected) << "asked again";
            if (fs::exists(dir.Path())) {
                watch.Watch(platform::TextFromNative(dir.Path()), u"*.vkc");
                EXPECT_FALSE(watch.Changed()) << "a fresh watch has seen nothing";
            }
        }
}

} // namespace
