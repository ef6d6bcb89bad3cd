/*
 * Exercises the state behind a save dialog on a real folder tree that the fixture builds afresh
 * for each test. A model is opened on that tree, moved with Choose, EnterFolder, GoUp or Accept,
 * and then checked through its folder, entries and typed name. Accept turns the typed name into a
 * full path in the caller's buffer, opens a folder of that name, or refuses and leaves the buffer
 * empty. Positions given to Choose follow the sorted listing, so they depend on what SetUp
 * creates.
 */
#include "platform/commdlg/save_dialog_model.h"
#include "platform/system/native_text.h"
#include "tests/system/system_test_support.h"

#include <gtest/gtest.h>

namespace {

using platform::SaveAccept;
using platform::SaveDialogEntry;
using platform::SaveDialogModel;
using platform::TextFromNative;
using systemtest::TempDir;

// A label and its pattern, each ended by a NUL; the literal's own terminator adds the second NUL
// that closes the list.
constexpr const char16_t* CourseFilter = u"Course files (*.vkc)\0*.vkc\0";
// Counted in UTF-16 units with the closing NUL included, so a path can have at most 259.
constexpr uint32_t PathCapacity = 260;

std::u16string Text(const std::string& native) {
    return TextFromNative(native);
}

std::vector<std::u16string> Names(const SaveDialogModel& model) {
    std::vector<std::u16string> names;
    for (const SaveDialogEntry& entry : model.Entries())
        names.push_back(entry.isFolder ? entry.name + u"/" : entry.name);
    return names;
}

// The caller's name buffer with a guard zone behind its capacity.
struct NameBuffer {
    // Starting with a NUL makes an untouched buffer read as empty. The 16 units past the capacity
    // keep their '#' unless something writes too far.
    NameBuffer() : chars(PathCapacity + 16, u'#') { chars[0] = u'\0'; }
    char16_t* Data() { return chars.data(); }
    std::u16string Text() const { return std::u16string(chars.data()); }
    bool GuardIntact() const {
        return std::all_of(chars.begin() + PathCapacity, chars.end(),
                           [](char16_t c) { return c == u'#'; });
    }
    std::vector<char16_t> chars;
};

class SaveDialogModelTest : public ::testing::Test {
protected:
    // The names mix upper and lower case, hidden and visible entries, and matching and other
    // extensions, so that sorting and filtering both show in the listing.
    void SetUp() override {
        dir.Folder("Docs");
        dir.Folder("archive");
        dir.Folder(".config");
        dir.File("b.vkc");
        dir.File("A.vkc");
        dir.File("c.txt");
        dir.File(".h.vkc");
        symlink((dir / "archive").c_str(), (dir / "link-dir").c_str());
    }

    SaveDialogModel Open(const char16_t* proposed = u"", const char16_t* filter = CourseFilter,
                         const char16_t* extension = u"vkc") {
        return SaveDialogModel(filter, extension, proposed, PathCapacity, Text(dir.Path()));
    }

    TempDir dir;
};

TEST_F(SaveDialogModelTest, ListsFoldersFirstThenMatchingFiles) {
    SaveDialogModel model = Open();
    EXPECT_EQ(model.Folder(), Text(dir.Path()));
    EXPECT_EQ(model.Pattern(), u"*.vkc");
    // Sorting ignores case, or Docs would come before archive. The hidden .h.vkc is left out
    // although it matches the pattern, and the link to a folder is listed as a folder.
    EXPECT_EQ(Names(model), (std::vector<std::u16string>{u"../", u"archive/", u"Docs/",
                                                         u"link-dir/", u"A.vkc", u"b.vkc"}));
    // Without a filter the files are not narrowed by extension, so c.txt appears and sorts last.
    SaveDialogModel all = Open(u"", nullptr);
    EXPECT_EQ(all.Entries().back().name, u"c.txt");

    dir.File("d.vkc");
    EXPECT_TRUE(model.Refresh());
    EXPECT_EQ(model.Entries().back().name, u"d.vkc");

    SaveDialogModel atRoot(CourseFilter, u"vkc", u"", PathCapacity, u"/");
    EXPECT_EQ(atRoot.Folder(), u"/");
    // The root has no parent entry; an empty listing is accepted too.
    EXPECT_TRUE(atRoot.Entries().empty() || atRoot.Entries().front().name != u"..");
    EXPECT_FALSE(atRoot.GoUp());
}

TEST_F(SaveDialogModelTest, MovesBetweenFolders) {
    SaveDialogModel model = Open();
    // Positions are ../ 0, archive 1, Docs 2, link-dir 3, A.vkc 4; another entry in SetUp would
    // shift them.
    ASSERT_TRUE(model.Choose(2)); // Docs
    EXPECT_EQ(model.Folder(), Text(dir / "Docs"));
    EXPECT_EQ(Names(model), std::vector<std::u16string>{u"../"});
    ASSERT_TRUE(model.Choose(0)); // ..
    EXPECT_EQ(model.Folder(), Text(dir.Path()));

    ASSERT_TRUE(model.Choose(4)); // a file: its name is taken
    EXPECT_EQ(model.TypedName(), u"A.vkc");
    EXPECT_EQ(model.Folder(), Text(dir.Path()));
    EXPECT_FALSE(model.Choose(99));

    ASSERT_TRUE(model.EnterFolder(u"link-dir"));
    // The folder keeps the link's name instead of resolving to archive.
    EXPECT_EQ(model.Folder(), Text(dir / "link-dir"));
    ASSERT_TRUE(model.GoUp());
    EXPECT_EQ(model.Folder(), Text(dir.Path()));

    // A missing name, a file, an empty name, the folder itself and a hidden folder that does
    // exist; a refusal must leave the current folder as it was.
    for (std::u16string_view refused : {u"nope", u"A.vkc", u"", u".", u".config"}) {
        EXPECT_FALSE(model.EnterFolder(refused));
        EXPECT_EQ(model.Folder(), Text(dir.Path()));
    }
}

TEST_F(SaveDialogModelTest, FolderWhoseNameDoesNotConvertBackIsNotEntered) {
    dir.Folder("bad\xFF");
    SaveDialogModel model = Open();
    // The byte FF is shown as U+FFFD, which converts back to EF BF BD and so names a different
    // folder on disk.
    EXPECT_FALSE(model.EnterFolder(u"bad\uFFFD"));
    EXPECT_EQ(model.Folder(), Text(dir.Path()));
}

TEST_F(SaveDialogModelTest, ProposedNameGivesFolderAndName) {
    const std::u16string docsPath = Text(dir / "Docs/x.vkc");
    const struct {
        std::u16string proposed;
        std::u16string folder;
        std::u16string name;
    } cases[] = {
        {u"", Text(dir.Path()), u""},
        {u"course.vkc", Text(dir.Path()), u"course.vkc"},
        {docsPath, Text(dir / "Docs"), u"x.vkc"},
        {u"Docs/y.vkc", Text(dir / "Docs"), u"y.vkc"},
        {u"Docs/", Text(dir / "Docs"), u""},
        {u"./Docs/../Docs//y.vkc", Text(dir / "Docs"), u"y.vkc"},
        {u"Docs/../../" + Text(dir.Path().substr(dir.Path().rfind('/') + 1)) + u"/y.vkc",
         Text(dir.Path()), u"y.vkc"},
        {u"/no/such/folder/z.vkc", Text(dir.Path()), u"z.vkc"},
        {u"/z.vkc", u"/", u"z.vkc"},
    };
    // Relative names start from the opening folder, with dots and doubled slashes folded away. A
    // trailing slash leaves the name empty, and a missing folder falls back to the opening folder
    // while its file name z.vkc is kept.
    for (const auto& c : cases) {
        SaveDialogModel model = Open(c.proposed.c_str());
        EXPECT_EQ(model.Folder(), c.folder);
        EXPECT_EQ(model.TypedName(), c.name);
    }
}

TEST_F(SaveDialogModelTest, ProposedNameIsReadOnlyUpToTheCapacity) {
    // There is no NUL in these five units, so only the capacity of 5 can stop the read.
    const char16_t unterminated[5] = {u'a', u'b', u'c', u'd', u'e'};
    SaveDialogModel model(CourseFilter, u"vkc", unterminated, 5, Text(dir.Path()));
    EXPECT_EQ(model.TypedName(), u"abcde");
    SaveDialogModel none(CourseFilter, u"vkc", nullptr, PathCapacity, Text(dir.Path()));
    EXPECT_EQ(none.TypedName(), u"");
}

TEST_F(SaveDialogModelTest, AcceptComposesTheFullPath) {
    const std::u16string folder = Text(dir.Path());
    const struct {
        std::u16string typed;
        SaveAccept result;
        std::u16string path; // relative to the folder
    } cases[] = {
        {u"words", SaveAccept::Done, u"words.vkc"},
        {u"words.vkc", SaveAccept::Done, u"words.vkc"},
        {u"Words.VKC", SaveAccept::Done, u"Words.VKC"},
        {u"words.txt", SaveAccept::Done, u"words.txt"},
        {u"words.", SaveAccept::Done, u"words.vkc"},
        {u".hidden", SaveAccept::Done, u".hidden.vkc"},
        {u"a..b", SaveAccept::Done, u"a..b"},
        {u"  spaced  ", SaveAccept::Done, u"spaced.vkc"},
        {u"A.vkc", SaveAccept::Done, u"A.vkc"},
        {u"\u00e9t\u00e9 \U0001F600", SaveAccept::Done, u"\u00e9t\u00e9 \U0001F600.vkc"},
        {u"", SaveAccept::EmptyName, u""},
        {u"   ", SaveAccept::EmptyName, u""},
        {u"a/b", SaveAccept::InvalidName, u""},
        {u"/etc/passwd", SaveAccept::InvalidName, u""},
        {u"a\nb", SaveAccept::InvalidName, u""},
        {u"tab\tname", SaveAccept::InvalidName, u""},
        {std::u16string(u"nul\0x", 5), SaveAccept::InvalidName, u""},
        {u".", SaveAccept::InvalidName, u""},
        {std::u16string(256, u'n'), SaveAccept::TooLong, u""},
        {std::u16string(200, u'\u00e9'), SaveAccept::TooLong, u""}, // 400 bytes on disk
    };
    // A leading dot does not start an extension, so .hidden gains .vkc, while "words." loses its
    // bare dot first. The existing A.vkc still gives Done, so overwriting is not decided here. The
    // 200 accented letters can fit the buffer, but their 400 bytes exceed the usual 255-byte limit
    // for a file name.
    for (const auto& c : cases) {
        SaveDialogModel model = Open();
        model.SetTypedName(c.typed);
        NameBuffer buffer;
        EXPECT_EQ(model.Accept(buffer.Data(), PathCapacity), c.result)
            << std::string(c.typed.begin(), c.typed.end());
        // Results other than Done must leave the buffer reading as empty.
        EXPECT_EQ(buffer.Text(), c.result == SaveAccept::Done ? folder + u"/" + c.path : u"");
        EXPECT_TRUE(buffer.GuardIntact());
        EXPECT_EQ(model.Folder(), folder);
    }
}

TEST_F(SaveDialogModelTest, NameOfAFolderOpensIt) {
    SaveDialogModel model = Open();
    NameBuffer buffer;
    // The spaces are trimmed before the name is compared with folders.
    model.SetTypedName(u" Docs ");
    EXPECT_EQ(model.Accept(buffer.Data(), PathCapacity), SaveAccept::Navigated);
    EXPECT_EQ(model.Folder(), Text(dir / "Docs"));
    // Opening a folder uses up the typed name, so a second Accept would not act on it again.
    EXPECT_EQ(model.TypedName(), u"");
    model.SetTypedName(u"..");
    EXPECT_EQ(model.Accept(buffer.Data(), PathCapacity), SaveAccept::Navigated);
    EXPECT_EQ(model.Folder(), Text(dir.Path()));
    EXPECT_EQ(buffer.Text(), u"");

    // A name that would become a folder's name once the extension is added is refused.
    dir.Folder("trap.vkc");
    ASSERT_TRUE(model.Refresh());
    model.SetTypedName(u"trap");
    EXPECT_EQ(model.Accept(buffer.Data(), PathCapacity), SaveAccept::InvalidName);
}

TEST_F(SaveDialogModelTest, PathMustFitTheBufferWithItsNul) {
    const std::u16string folder = Text(dir.Path());
    // Names that make the full path 259 and 260 characters long.
    const size_t fits = PathCapacity - 1 - folder.size() - 1;
    // One unit is reserved for the NUL and one for the slash. With a folder of 19 units, fits is
    // 260 - 1 - 19 - 1 = 239, made of 235 letters and the four of .vkc.
    const std::u16string longest = std::u16string(fits - 4, u'f') + u".vkc";
    // One unit more fills all 260 and leaves no room for the NUL.
    const std::u16string oneMore = u"g" + longest;
    SaveDialogModel model = Open();

    NameBuffer buffer;
    model.SetTypedName(oneMore);
    EXPECT_EQ(model.Accept(buffer.Data(), PathCapacity), SaveAccept::TooLong);
    EXPECT_EQ(buffer.Text(), u"");
    EXPECT_TRUE(buffer.GuardIntact());

    model.SetTypedName(std::u16string(fits - 4, u'f')); // the extension makes it fit exactly
    EXPECT_EQ(model.Accept(buffer.Data(), PathCapacity), SaveAccept::Done);
    EXPECT_EQ(buffer.Text(), folder + u"/" + longest);
    // The NUL takes index 259, the last one inside the capacity; the guard begins right after it.
    EXPECT_EQ(buffer.chars[PathCapacity - 1], u'\0');
    EXPECT_TRUE(buffer.GuardIntact());

    // A missing buffer or zero capacity is reported as too long, since not even the NUL could be
    // stored.
    EXPECT_EQ(model.Accept(nullptr, PathCapacity), SaveAccept::TooLong);
    EXPECT_EQ(model.Accept(buffer.Data(), 0), SaveAccept::TooLong);
}

TEST_F(SaveDialogModelTest, WithoutDefaultExtensionTheNameStays) {
    // The null extension switches the completion off; the *.vkc filter does not supply one in its
    // place.
    SaveDialogModel model = Open(u"", CourseFilter, nullptr);
    model.SetTypedName(u"plain");
    NameBuffer buffer;
    EXPECT_EQ(model.Accept(buffer.Data(), PathCapacity), SaveAccept::Done);
    EXPECT_EQ(buffer.Text(), Text(dir / "plain"));
}

} // namespace
