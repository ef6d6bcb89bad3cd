/*
 * Runs the folder scan and the plain folder listing against a real temporary tree that SetUp
 * builds anew for each test. ScanDocuments filters by pattern, goes one level down and sorts;
 * ListFolder gives the entries of one folder, hidden ones included. Much of the checking concerns
 * names that are not UTF-8, where the shown name loses bytes but the path must still lead back to
 * the file.
 */
#include "platform/system/doc_folder.h"
#include "platform/system/file.h"
#include "platform/system/native_text.h"
#include "tests/system/system_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::DocumentInfo;
using platform::FolderEntry;
using platform::ListFolder;
using platform::ScanDocuments;
using platform::TextFromNative;
using systemtest::TempDir;

std::u16string Text(const std::string& native) {
    return TextFromNative(native);
}

// Changes the working folder for one scope. The working folder belongs to the whole process, so
// without the restoring destructor later tests would run in this one's folder.
class ScopedWorkingFolder {
public:
    // The old folder is read in the initializer list, before the body changes it.
    explicit ScopedWorkingFolder(const std::string& path) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// A folder with documents at the top, one and two levels down, hidden ones, links, a pipe,
// and a name that is not valid UTF-8.
class DocFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.File("Zeta.vkc", "hello");
        dir.File("alpha.VKC");
        dir.File("Alpha.vkc");
        dir.File("notes.txt");
        dir.File(".hidden.vkc");
        // The outer folder's own name fits the pattern too. It must not be listed as a document,
        // while the file inside it must be.
        dir.File("folder.vkc/inner.vkc");
        dir.File("sub/beta.vkc");
        dir.File("sub/alpha.vkc");
        // Two levels below the top, so a scan from the top leaves it out, and one that starts in
        // "sub" finds it.
        dir.File("sub/deeper/gamma.vkc");
        dir.File(".git/hidden.vkc");
        // The byte 0xFF never occurs in valid UTF-8.
        dir.File("bad\xFF.vkc");
        symlink((dir / "sub").c_str(), (dir / "link-to-sub").c_str());
        // A link to its own folder. A scan that entered it would list the top documents again
        // under "loop".
        symlink(".", (dir / "loop").c_str());
        // A link to a file is listed under the link's own name, whereas links to folders are not
        // entered.
        symlink("sub/beta.vkc", (dir / "link.vkc").c_str());
        symlink("nowhere.vkc", (dir / "dangling.vkc").c_str());
        // The name fits the pattern, but a pipe is no document.
        mkfifo((dir / "pipe.vkc").c_str(), 0600);
        // Sets access and modification time to a fixed value, so that the scan's result can be
        // compared exactly.
        const timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
        utimensat(AT_FDCWD, (dir / "Zeta.vkc").c_str(), times, 0);
    }

    TempDir dir;
};

TEST_F(DocFolderTest, ListsDocumentsOfTheFolderAndOneLevelDown) {
    std::vector<DocumentInfo> documents;
    ASSERT_TRUE(ScanDocuments(Text(dir.Path()), u"*.vkc", documents));
    const struct {
        std::u16string name;
        std::u16string folder;
        std::string relative;
    } expected[] = {
        {u"Alpha", u"", "Alpha.vkc"},        {u"alpha", u"", "alpha.VKC"},
        {u"alpha", u"sub", "sub/alpha.vkc"}, {u"bad\uFFFD", u"", "bad\xFF.vkc"},
        {u"beta", u"sub", "sub/beta.vkc"},   {u"inner", u"folder.vkc", "folder.vkc/inner.vkc"},
        {u"link", u"", "link.vkc"},          {u"Zeta", u"", "Zeta.vkc"},
    };
    // Eight documents remain. The text file, the hidden names, the deeper level, the linked
    // folders, the dangling link and the pipe are all left out.
    ASSERT_EQ(documents.size(), std::size(expected));
    for (size_t i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(documents[i].name, expected[i].name) << i;
        EXPECT_EQ(documents[i].folder, expected[i].folder) << i;
        EXPECT_EQ(documents[i].nativePath, dir / expected[i].relative) << i;
        // The path leads back to the file's own bytes, even where its name is not UTF-8.
        EXPECT_EQ(platform::NativeFromText(documents[i].path), dir / expected[i].relative) << i;
    }
    // The path carries the stray byte 0xFF as the lone surrogate U+DCFF, where the name shows
    // U+FFFD. That difference is what makes the path reversible.
    EXPECT_EQ(documents[3].path, Text(dir.Path()) + u"/bad\xDCFF.vkc");
    // Zeta sorts last without regard to case, and its content "hello" has five bytes.
    EXPECT_EQ(documents.back().size, 5u);
    EXPECT_EQ(documents.back().modified, 1700000000);
}

TEST_F(DocFolderTest, ANameThatIsNotUtf8OpensTheListedFile) {
    // The name the list shows also exists, with other content: only the listed file may open.
    dir.File("bad\uFFFD.vkc", "shown name");
    dir.File("bad\xFF.vkc", "listed file");
    std::vector<DocumentInfo> documents;
    ASSERT_TRUE(ScanDocuments(Text(dir.Path()), u"bad*", documents));
    ASSERT_EQ(documents.size(), 2u);
    for (const DocumentInfo& document : documents) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::ReadWholeFile(document.path.c_str(), bytes));
        const std::string content(bytes.begin(), bytes.end());
        // Both documents show the same name, so only the native path tells them apart: U+FFFD is
        // EF BF BD in UTF-8 and contains no FF byte.
        EXPECT_EQ(content, document.nativePath.find('\xFF') != std::string::npos ? "listed file"
                                                                                 : "shown name");
        EXPECT_EQ(document.name, u"bad\uFFFD");
    }
}

TEST_F(DocFolderTest, WorkingFolderIsTheDefault) {
    // Destroyed before the fixture's folder, so the process has left the tree by the time that
    // goes.
    ScopedWorkingFolder inside(dir / "sub");
    std::vector<DocumentInfo> documents;
    // An empty folder name stands for the working folder. Seen from "sub", gamma.vkc is only one
    // level down and is therefore listed.
    ASSERT_TRUE(ScanDocuments(u"", u"*.vkc", documents));
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_EQ(documents[0].nativePath, dir / "sub/alpha.vkc");
    EXPECT_EQ(documents[2].nativePath, dir / "sub/deeper/gamma.vkc");
    EXPECT_EQ(documents[2].folder, u"deeper");

    // A relative folder is taken from the working folder, yet the resulting path is absolute. The
    // three earlier results are replaced, not added to.
    ASSERT_TRUE(ScanDocuments(u"deeper", u"*.vkc", documents));
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].path, Text(dir / "sub/deeper/gamma.vkc"));
    EXPECT_EQ(platform::WorkingFolder(), Text(dir / "sub"));
}

TEST_F(DocFolderTest, MissingFolderFails) {
    // Starts with one entry, to show that a failed scan empties the list.
    std::vector<DocumentInfo> documents{DocumentInfo{}};
    EXPECT_FALSE(ScanDocuments(Text(dir / "missing"), u"*.vkc", documents));
    EXPECT_TRUE(documents.empty());
    // A path that exists but is a file fails as well.
    EXPECT_FALSE(ScanDocuments(Text(dir / "Zeta.vkc"), u"*.vkc", documents));
}

TEST_F(DocFolderTest, ListFolderShowsEveryEntryWithItsKind) {
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(Text(dir / "sub"), entries));
    // Sorted here so that the test does not depend on the order in which ListFolder returns
    // entries.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, u"alpha.vkc");
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[2].name, u"deeper");
    EXPECT_TRUE(entries[2].isFolder);

    ASSERT_TRUE(ListFolder(Text(dir.Path()), entries));
    const auto find = [&](std::u16string_view name) {
        return *std::find_if(entries.begin(), entries.end(),
                             [&](const auto& entry) { return entry.name == name; });
    };
    // The kind is that of the link's target. Hidden entries such as .git are listed here, although
    // ScanDocuments passes over them.
    EXPECT_TRUE(find(u"link-to-sub").isFolder);
    EXPECT_TRUE(find(u".git").isFolder);
    // False where the shown name has lost bytes of the real one.
    EXPECT_FALSE(find(u"bad\uFFFD.vkc").exact);
    EXPECT_TRUE(find(u"Zeta.vkc").exact);
    EXPECT_FALSE(ListFolder(Text(dir / "missing"), entries));

    EXPECT_TRUE(platform::IsFolder(Text(dir / "link-to-sub")));
    EXPECT_FALSE(platform::IsFolder(Text(dir / "Zeta.vkc")));
    // Here the empty name is not taken as the working folder, unlike in ScanDocuments.
    EXPECT_FALSE(platform::IsFolder(u""));
}

} // namespace
