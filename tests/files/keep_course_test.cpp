/*
 * Checks what becomes of a changed course when nobody can be asked. KeepCourseUnasked saves to the
 * course's own path if it can, else writes a recovery file into one of the given folders, and
 * otherwise reports the course as lost. The table runs these outcomes on a fresh Course per row
 * and compares the result, the returned path, the files on disk and the modified flag.
 * RecoveryFileName, whose names the table spells out, has its own test at the end.
 */
#include "file_fixture.h"

#include "files/course_keep.h"

namespace {

// Single-digit parts show the padding: 3, 7 and 9, 5, 1 become 20260307-090501 in a file name.
const platform::LocalTime FixedNow{2026, 3, 7, 9, 5, 1};

TEST_F(FileTest, KeepingWithoutDialogsSavesOrRecoversAndNeverReplaces) {
    enum class Start { Unchanged, Pristine, Titled, Untitled, TitledInMissingFolder };
    const struct {
        const char* name;
        Start start;
        bool recoveryNameTaken;
        bool foldersTakeNothing;
        KeepResult result;
        const char* recoveryFile; // "" when none is written
    } cases[] = {
        {"unchanged since its save", Start::Unchanged, false, false, KeepResult::NothingToKeep, ""},
        {"untitled and pristine", Start::Pristine, false, false, KeepResult::NothingToKeep, ""},
        {"changed, with a path", Start::Titled, false, false, KeepResult::Saved, ""},
        {"changed and untitled", Start::Untitled, false, false, KeepResult::Recovered,
         "varnok-recovered-20260307-090501.vkc"},
        {"the recovery name is taken", Start::Untitled, true, false, KeepResult::Recovered,
         "varnok-recovered-20260307-090501-2.vkc"},
        {"its own file cannot be written", Start::TitledInMissingFolder, false, false,
         KeepResult::Recovered, "varnok-recovered-20260307-090501.vkc"},
        {"no folder takes a recovery file", Start::Untitled, false, true, KeepResult::Lost, ""},
    };
    const Bytes taken = Hex({'o', 'l', 'd'});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one test folder. A recovery file left by the row before would take the
        // name and push this row on to "-2".
        std::filesystem::remove_all(folder / "rescue");
        std::filesystem::create_directories(folder / "rescue");
        std::filesystem::remove(folder / "own.vkc");
        if (c.recoveryNameTaken)
            Store("rescue/varnok-recovered-20260307-090501.vkc", taken);
        Course course;
        FillWorkedExample(course);
        course.modified = 1;
        switch (c.start) {
        case Start::Unchanged:
            // No file is stored under this path, so a needless save would show up below as own.vkc
            // existing.
            CopyText(course.path, CoursePathCapacity, PathOf("own.vkc").c_str());
            course.modified = 0;
            break;
        case Start::Pristine:
            course.Reset(true);
            // Marked as changed on purpose: the result must come from the pristine content, not
            // from a cleared flag.
            course.modified = 1;
            break;
        case Start::Titled:
            CopyText(course.path, CoursePathCapacity, PathOf("own.vkc").c_str());
            break;
        case Start::Untitled:
            break;
        case Start::TitledInMissingFolder:
            CopyText(course.path, CoursePathCapacity, PathOf("gone/own.vkc").c_str());
            break;
        }
        // "missing" comes first in both lists, so the rows that recover also show that a folder
        // which cannot take the file is passed over.
        const std::vector<std::u16string> folders =
            c.foldersTakeNothing
                ? std::vector<std::u16string>{PathOf("missing"), PathOf("missing too")}
                : std::vector<std::u16string>{PathOf("missing"), PathOf("rescue")};
        std::u16string recoveryPath;
        EXPECT_EQ(KeepCourseUnasked(course, folders, FixedNow, recoveryPath), c.result);

        EXPECT_EQ(std::filesystem::exists(folder / "own.vkc"), c.result == KeepResult::Saved);
        if (c.result == KeepResult::Saved) {
            EXPECT_EQ(Load("own.vkc"), WorkedExample());
        }
        if (*c.recoveryFile != '\0') {
            EXPECT_EQ(recoveryPath, PathOf(std::string("rescue/") + c.recoveryFile));
            EXPECT_EQ(Load(std::string("rescue/") + c.recoveryFile), WorkedExample());
        } else {
            EXPECT_EQ(recoveryPath, u"");
        }
        if (c.recoveryNameTaken) {
            EXPECT_EQ(Load("rescue/varnok-recovered-20260307-090501.vkc"), taken);
        }
        // Counting the entries also catches a leftover temporary file: a plain recovery gives 1, a
        // recovery beside a taken name 2.
        const size_t files = std::distance(std::filesystem::directory_iterator(folder / "rescue"),
                                           std::filesystem::directory_iterator());
        EXPECT_EQ(files, (*c.recoveryFile != '\0' ? 1u : 0u) + (c.recoveryNameTaken ? 1u : 0u));
        // Kept: nothing is left to ask about; lost: the course still says it is changed.
        if (c.result != KeepResult::NothingToKeep) {
            EXPECT_EQ(course.modified, c.result == KeepResult::Lost ? 1 : 0);
        }
    }
}

TEST(RecoveryFileName, SaysWhenAndCountsFurtherTries) {
    EXPECT_EQ(RecoveryFileName({2026, 12, 31, 23, 59, 58}, 1),
              u"varnok-recovered-20261231-235958.vkc");
    // Try 1 adds no number to the name; try 12 puts "-12" after the time.
    EXPECT_EQ(RecoveryFileName(FixedNow, 1), u"varnok-recovered-20260307-090501.vkc");
    EXPECT_EQ(RecoveryFileName(FixedNow, 12), u"varnok-recovered-20260307-090501-12.vkc");
}

} // namespace
