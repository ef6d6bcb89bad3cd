/*
 * Pins the course file format from both sides: the bytes written for a course, and what the reader
 * makes of good, odd and damaged files. The Put helpers build records by hand, apart from the
 * production writer, so that both can be held against the same layout: a 16-bit tag, a 16-bit
 * payload size and the payload, low byte first. Most tests go through memory with Written and
 * ReadBytes, and a few through real files. The last tests compare other ways of producing records,
 * in the background and in place, with the plain one.
 */
#include "file_fixture.h"

#include "files/course_format.h"
#include "files/course_writer.h"
#include "files/record_output.h"
#include "platform/system/file.h"

namespace {

Bytes Written(const Course& course) {
    Bytes bytes;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    // After a failure the caller goes on with whatever bytes were produced.
    EXPECT_EQ(WriteCourseBytes(course, bytes), WriteResult::Written);
    return bytes;
}

// Little builders for hand-made files.
void PutU16(Bytes& b, unsigned v) {
    // Low byte first, and bits above the sixteenth are dropped: 300 is 0x012C and gives 2C 01.
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void PutI32(Bytes& b, int32_t v) {
    // The cast to unsigned makes the split well defined for negative values: -1 gives FF FF FF FF,
    // and 50 gives 32 00 00 00.
    PutU16(b, uint32_t(v) & 0xFFFF);
    PutU16(b, uint32_t(v) >> 16);
}
void PutString(Bytes& b, std::u16string_view s) {
    // The length counts UTF-16 units without the NUL that follows them, so a string takes 2n + 4
    // bytes: "L" is 01 00 4C 00 00 00.
    PutU16(b, unsigned(s.size()));
    for (char16_t c : s)
        PutU16(b, c);
    PutU16(b, 0);
}
Bytes Header(unsigned value = 1) {
    Bytes b;
    PutU16(b, TagHeader);
    PutU16(b, 2);
    PutU16(b, value);
    return b;
}
void PutLesson(Bytes& b, std::u16string_view name) {
    PutU16(b, TagLesson);
    // 2 bytes per unit, plus 2 for the length and 2 for the NUL: 6 for "L".
    PutU16(b, unsigned(2 * name.size() + 4));
    PutString(b, name);
}
void PutEntry(Bytes& b, std::u16string_view a, std::u16string_view bText, int32_t score) {
    PutU16(b, TagEntry);
    // The 12 are 4 bytes of length and NUL for each text and 4 for the score, so "a" and "b" give
    // 2 + 2 + 12 = 16, the 0x10 of the worked example.
    PutU16(b, unsigned(2 * a.size() + 2 * bText.size() + 12));
    PutString(b, a);
    PutString(b, bText);
    PutI32(b, score);
}
void PutValue(Bytes& b, uint16_t tag, int32_t value) {
    PutU16(b, tag);
    PutU16(b, 4);
    PutI32(b, value);
}
void PutEnd(Bytes& b) {
    PutU16(b, TagEnd);
    PutU16(b, 0);
}

class CourseFileTest : public FileTest {
protected:
    ReadResult ReadBytes(const Bytes& bytes) {
        // Without the reset, the lessons and values of an earlier read would mix with this one. It
        // also sets the defaults that the failure cases expect: current lesson -1 and direction 1.
        course.Reset(false);
        return course.ReadFromMemory(bytes.data(), bytes.size());
    }
    Course course;
};

TEST_F(CourseFileTest, WorkedExampleIsWrittenByteForByte) {
    FillWorkedExample(course);
    EXPECT_EQ(Written(course), WorkedExample());
    // The same course again through a real file, to show that saving adds nothing to the bytes
    // made in memory.
    ASSERT_TRUE(course.Write(PathOf("worked.vkc").c_str()));
    EXPECT_EQ(Load("worked.vkc"), WorkedExample());
    EXPECT_EQ(course.fileHandle, platform::InvalidFile);
}

TEST_F(CourseFileTest, EmptyCourseIs26Bytes) {
    course.Reset(false);
    // 6 bytes of header, 8 of current lesson (-1, none), 8 of direction (1) and 4 of end make 26.
    // The two values are written even when there is no lesson.
    EXPECT_EQ(Written(course), Hex({0x01, 0x00, 0x02, 0x00, 0x01, 0x00,             //
                                    0x05, 0x00, 0x04, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, //
                                    0x06, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, //
                                    0x02, 0x00, 0x00, 0x00}));
}

TEST_F(CourseFileTest, NoneIsWrittenAsEmptyAndReadBackAsEmptyText) {
    course.Reset(false);
    course.AddLesson(nullptr);
    course.LessonAt(0)->AddEntry(new Entry(u"ab", nullptr));
    course.currentLesson = 0;
    Bytes bytes = Written(course);
    Bytes expected = Header();
    PutU16(expected, TagLesson);
    PutU16(expected, 4);
    PutString(expected, u"");
    PutU16(expected, TagEntry);
    // Two units of "ab" and none for B: 4 + 12 = 16.
    PutU16(expected, 2 * 2 + 12);
    PutString(expected, u"ab");
    // Length 0 and the NUL: a text that is none leaves the same bytes as an empty one, so the file
    // cannot tell them apart.
    PutU16(expected, 0);
    PutU16(expected, 0);
    PutI32(expected, 0);
    PutValue(expected, TagCurrentLesson, 0);
    PutValue(expected, TagDirection, 1);
    PutEnd(expected);
    EXPECT_EQ(bytes, expected);

    ASSERT_EQ(ReadBytes(bytes), ReadResult::Loaded);
    const Entry* entry = course.LessonAt(0)->EntryAt(0);
    ASSERT_NE(entry->textB, nullptr); // a text read from a file is never none
    EXPECT_EQ(Text(entry->textB), u"");
    ASSERT_NE(course.LessonAt(0)->name, nullptr);
}

TEST_F(CourseFileTest, ReadingTheWorkedExample) {
    Store("worked.vkc", WorkedExample());
    course.Reset(false);
    ASSERT_EQ(course.Read(PathOf("worked.vkc").c_str()), ReadResult::Loaded);
    EXPECT_EQ(course.fileHandle, platform::InvalidFile);
    ASSERT_EQ(course.LessonCount(), 1);
    const Lesson* lesson = course.LessonAt(0);
    EXPECT_EQ(Text(lesson->name), u"L");
    ASSERT_EQ(lesson->EntryCount(), 1);
    EXPECT_EQ(Text(lesson->EntryAt(0)->textA), u"a");
    EXPECT_EQ(Text(lesson->EntryAt(0)->textB), u"b");
    EXPECT_EQ(lesson->EntryAt(0)->score, 50);
    // The score's text is not in the file, so it has to be made from the number while reading.
    EXPECT_EQ(Text(lesson->EntryAt(0)->scoreText), u"50");
    EXPECT_EQ(course.currentLesson, 0);
    EXPECT_EQ(course.direction, 1);
    EXPECT_EQ(course.path[0], 0); // Read leaves path and modified to Open
    EXPECT_EQ(course.modified, 0);
}

TEST_F(CourseFileTest, RoundTripKeepsEveryValue) {
    course.Reset(false);
    // Together with the one-unit "q" in A this stays two units below the limit for a pair.
    const std::u16string longText(MaxEntryTextsLength - 3, u'x');
    for (int l = 0; l < 3; ++l) {
        // The emoji is a surrogate pair, so it counts as two units in the name's length.
        int32_t index = course.AddLesson(l == 1 ? u"Ünïcödé \U0001F600" : u"plain");
        // The lessons get 0, 40 and 80 entries, so an empty lesson is followed by full ones, and
        // the long text sits at entry 7 of the last two.
        for (int e = 0; e < 40 * l; ++e) {
            auto* entry = new Entry(u"q", e == 7 ? longText.c_str() : u"answer");
            entry->SetScore(e * 37 - 500);
            course.LessonAt(index)->AddEntry(entry);
        }
    }
    course.currentLesson = 9; // outside the list: kept as it is
    course.direction = 5;     // nonzero other than 1: kept as it is
    Bytes first = Written(course);
    ASSERT_EQ(ReadBytes(first), ReadResult::Loaded);
    EXPECT_EQ(course.currentLesson, 9);
    EXPECT_EQ(course.direction, 5);
    EXPECT_EQ(Text(course.LessonAt(1)->name), u"Ünïcödé \U0001F600");
    EXPECT_EQ(Text(course.LessonAt(2)->EntryAt(7)->textB), longText);
    // Writing the course again compares everything not checked by name above, the scores among it.
    EXPECT_EQ(Written(course), first);
}

TEST_F(CourseFileTest, ReaderRulesOnHandMadeFiles) {
    struct Case {
        const char* what;
        Bytes bytes;
        ReadResult result;
        // These fields describe the course after the read, even a failed one: records completed
        // before the failure stay in the course.
        int32_t lessons;
        int32_t entriesOfFirst;
        int32_t currentLesson;
        int32_t direction;
    };
    std::vector<Case> cases;
    {
        Bytes b = Header(2); // any header value is accepted
        PutLesson(b, u"L");
        PutEnd(b);
        cases.push_back({"header value 2", b, ReadResult::Loaded, 1, 0, -1, 1});
    }
    {
        Bytes b = Header();
        PutLesson(b, u"L");
        PutEntry(b, u"a", u"b", 0);
        PutU16(b, 7); // unknown tag with 10 payload bytes among the entries
        PutU16(b, 10);
        for (int i = 0; i < 10; ++i)
            b.push_back(uint8_t(TagEntry)); // bytes that would look like records if read
        PutEntry(b, u"c", u"d", 100);
        PutValue(b, TagDirection, 5);
        PutEnd(b);
        cases.push_back({"tag 7 skipped", b, ReadResult::Loaded, 1, 2, -1, 5});
    }
    {
        Bytes b = Header();
        PutLesson(b, u"L");
        PutU16(b, TagHeader); // a second header record is skipped by its size
        PutU16(b, 2);
        PutU16(b, 1);
        PutEnd(b);
        PutLesson(b, u"after the end");
        cases.push_back({"second header, bytes after the end", b, ReadResult::Loaded, 1, 0, -1, 1});
    }
    {
        Bytes b = Header();
        PutEntry(b, u"orphan", u"entry", 0); // before any lesson: passed over
        PutLesson(b, u"L");
        PutValue(b, TagCurrentLesson, 0);
        PutEnd(b);
        cases.push_back({"entry before any lesson", b, ReadResult::Loaded, 1, 0, 0, 1});
    }
    {
        Bytes b;
        PutLesson(b, u"L");
        PutEnd(b);
        // The file must open with a header record, so the lesson is not taken in, though it is
        // whole.
        cases.push_back({"first record is a lesson", b, ReadResult::Failed, 0, 0, -1, 1});
    }
    cases.push_back({"empty file", {}, ReadResult::Failed, 0, 0, -1, 1});
    cases.push_back({"header cut short", Hex({0x01, 0x00, 0x02}), ReadResult::Failed, 0, 0, -1, 1});
    {
        Bytes b = Header();
        PutLesson(b, u"L");
        PutEntry(b, u"a", u"b", 50);
        // Every record here is whole, but without an end record the read still fails, and it keeps
        // the lesson and its entry.
        cases.push_back({"cut after the first entry", b, ReadResult::Failed, 1, 1, -1, 1});
        Bytes cut = b;
        // The score is the last 4 bytes, so 2 of them remain, and the entry is dropped although
        // both its texts were complete.
        cut.resize(cut.size() - 2); // inside the score
        cases.push_back({"entry cut inside its score", cut, ReadResult::Failed, 1, 0, -1, 1});
        // Takes the 2 bytes left of the score, B's NUL and its one character. What remains of B is
        // a length of 1 with nothing behind it.
        cut.resize(cut.size() - 6); // inside string B
        cases.push_back({"entry cut inside a string", cut, ReadResult::Failed, 1, 0, -1, 1});
    }
    {
        Bytes b = Header();
        PutLesson(b, u"L");
        PutU16(b, 9); // skipping past the end of the file
        // The record claims 500 bytes and the file ends right after the claim.
        PutU16(b, 500);
        cases.push_back({"skip past the end", b, ReadResult::Failed, 1, 0, -1, 1});
    }
    {
        Bytes b = Header();
        PutU16(b, TagLesson);
        PutU16(b, 6);
        PutU16(b, 65535); // a length whose block size does not fit 16 bits, data missing
        PutU16(b, u'x');
        cases.push_back({"length 65535 cut short", b, ReadResult::Failed, 0, 0, -1, 1});
    }
    {
        Bytes b = Header();
        PutValue(b, TagCurrentLesson, 3);
        PutU16(b, TagDirection);
        PutU16(b, 4);
        // The current lesson read before the cut stays 3, while direction keeps its default 1
        // rather than becoming the 0 that the half value suggests.
        PutU16(b, 0); // two of four bytes
        cases.push_back({"value cut short", b, ReadResult::Failed, 0, 0, 3, 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        course.Reset(false);
        // Counted on an empty course and again after the reset below, so any difference is a text
        // that no lesson or entry owns, such as one read for a record that was then cut short.
        size_t blocks = StringHeap::BlockCount();
        EXPECT_EQ(ReadBytes(c.bytes), c.result);
        EXPECT_EQ(course.LessonCount(), c.lessons);
        if (c.lessons > 0) {
            EXPECT_EQ(course.LessonAt(0)->EntryCount(), c.entriesOfFirst);
        }
        EXPECT_EQ(course.currentLesson, c.currentLesson);
        EXPECT_EQ(course.direction, c.direction);
        course.Reset(false);
        EXPECT_EQ(StringHeap::BlockCount(), blocks) << "a text of a dropped record leaked";
    }
}

TEST_F(CourseFileTest, EveryTextIsTerminatedInsideItsBlock) {
    Bytes b = Header();
    PutU16(b, TagLesson);
    // Two units: 2 * 2 + 4 = 8.
    PutU16(b, 8);
    PutU16(b, 2);
    PutU16(b, u'N');
    PutU16(b, u'o');
    PutU16(b, u'!'); // where the NUL belongs
    // Copied before the end record is added; the resize below then cuts it back to the 6 bytes of
    // the header.
    Bytes big = b;
    PutEnd(b);
    ASSERT_EQ(ReadBytes(b), ReadResult::Loaded);
    // The file holds "!" in place of the NUL, so the name ends after "No" only if the reader sets
    // the terminator itself.
    EXPECT_EQ(Text(course.LessonAt(0)->name), u"No");

    // A string of 65535 characters is read whole into a block of 131072 bytes.
    big.resize(6);
    PutU16(big, TagLesson);
    PutU16(big, 0); // the size field of tags 3 to 6 is not consulted
    // 65535 units and the terminator make 65536 * 2 = 131072 bytes, a size that would wrap to 0 in
    // 16 bits.
    PutU16(big, 65535);
    for (int i = 0; i < 65535; ++i)
        PutU16(big, u'z');
    PutU16(big, u'?');
    PutEnd(big);
    ASSERT_EQ(ReadBytes(big), ReadResult::Loaded);
    EXPECT_EQ(TextLength(course.LessonAt(0)->name), 65535u);
}

TEST_F(CourseFileTest, ReadOfAMissingFileOrAFolderIsNotOpened) {
    course.Reset(false);
    EXPECT_EQ(course.Read(PathOf("absent.vkc").c_str()), ReadResult::NotOpened);
    // On Linux a folder can be opened for reading like a file, so an open that succeeds is not
    // proof of a file.
    EXPECT_EQ(course.Read(folder.u16string().c_str()), ReadResult::NotOpened);
    EXPECT_EQ(course.fileHandle, platform::InvalidFile);
    EXPECT_EQ(course.LessonCount(), 0);
}

TEST_F(CourseFileTest, LargeFileIsReadAcrossBufferRefills) {
    // Texts straddle the reader's chunk boundaries and an unknown record is skipped by seeking.
    course.Reset(false);
    int32_t index = course.AddLesson(u"big");
    for (int e = 0; e < 60000; ++e) {
        // 0 to 12 extra letters make records of 46 to 70 bytes, about 3.5 MB in all, so chunk
        // boundaries fall at changing places within them.
        std::u16string a = u"question " + std::u16string(size_t(e % 13), u'ä');
        course.LessonAt(index)->AddEntry(new Entry(a.c_str(), u"answer"));
    }
    course.currentLesson = 0;
    Bytes bytes = Written(course);
    // The first 6 bytes are the header, which has to stay in front; the unknown record goes right
    // behind it.
    Bytes withSkip(bytes.begin(), bytes.begin() + 6);
    PutU16(withSkip, 99);
    // The largest size the field can hold. Being odd, it also moves every later record to an odd
    // offset, so the reader cannot count on 16-bit alignment.
    PutU16(withSkip, 65535);
    withSkip.resize(withSkip.size() + 65535, 0xAB);
    withSkip.insert(withSkip.end(), bytes.begin() + 6, bytes.end());
    Store("big.vkc", withSkip);
    course.Reset(false);
    ASSERT_EQ(course.Read(PathOf("big.vkc").c_str()), ReadResult::Loaded);
    // Compared with the bytes without the unknown record: it is skipped on reading and not kept
    // for the next save.
    EXPECT_EQ(Written(course), bytes);
}

TEST(CourseFormat, LimitsOfTheSixteenBitSizes) {
    // 2 * 32765 + 4 = 65534 still fits in 16 bits; one more unit makes 65536.
    EXPECT_TRUE(LessonNameFits(32765));
    EXPECT_FALSE(LessonNameFits(32766));
    // 2 * 32761 + 12 = 65534, however the units are shared out: 16000 + 16761 is 32761 as well.
    EXPECT_TRUE(EntryTextsFit(32761, 0));
    EXPECT_TRUE(EntryTextsFit(16000, 16761));
    EXPECT_FALSE(EntryTextsFit(16000, 16762));
    EXPECT_FALSE(EntryTextsFit(0, 32762));
    // Added up directly, the two lengths would wrap round to 1 and seem to fit.
    EXPECT_FALSE(EntryTextsFit(SIZE_MAX, 2)); // no wrap-around in the sum
}

// The file written from a thread of its own, from the buffer and from records made elsewhere,
// is the file written at once, whenever the thread is asked for.
TEST_F(CourseFileTest, RecordsWrittenInBackgroundAreTheRecordsWrittenAtOnce) {
    // Records made elsewhere: a run long enough to be written from where it is, and a short one.
    Bytes longRun, shortRun;
    RecordOutput longOut(longRun), shortOut(shortRun);
    // Records of 28 to 40 bytes, about 680 KB together, against the single short record below.
    for (int e = 0; e < 20000; ++e) {
        std::u16string a = u"made " + std::u16string(size_t(e % 7), u'\u00E4');
        ASSERT_EQ(PutEntryRecord(longOut, a.data(), a.size(), u"x", 1, e), WriteResult::Written);
    }
    ASSERT_EQ(PutEntryRecord(shortOut, u"short", 5, u"y", 1, 3), WriteResult::Written);
    // backgroundAt is the step before which background writing is turned on; -1 matches no step,
    // so it stays off.
    auto write = [&](RecordOutput& out, int backgroundAt) {
        for (int step = 0; step < 6; ++step) {
            if (step == backgroundAt)
                out.WriteInBackground();
            // A header in every step would not make a valid course, but the bytes are only
            // compared here, never read as one.
            ASSERT_TRUE(PutHeaderRecord(out));
            // Beyond one buffer, so that buffers take turns.
            for (int e = 0; e < 40000; ++e) {
                std::u16string a = u"entry " + std::u16string(size_t(e % 11), u'\u00DF');
                ASSERT_EQ(PutEntryRecord(out, a.data(), a.size(), u"b", 1, e),
                          WriteResult::Written);
            }
            // Both runs are declared outside the lambda and left unchanged from here on, because
            // data appended in place may still be read from there after the call returns.
            ASSERT_TRUE(out.AppendInPlace(longRun.data(), longRun.size()));
            ASSERT_TRUE(out.AppendInPlace(shortRun.data(), shortRun.size()));
            ASSERT_TRUE(out.Append(shortRun.data(), shortRun.size()));
        }
        ASSERT_TRUE(PutClosingRecords(out, 0, 1));
        ASSERT_TRUE(out.Flush());
        EXPECT_TRUE(out.Written(out.Mark(), false));
    };
    Bytes expected;
    RecordOutput memory(expected);
    write(memory, -1);
    // Never, from the first byte, and halfway, when three steps have already gone out the ordinary
    // way.
    for (int backgroundAt : {-1, 0, 3}) {
        std::u16string path = PathOf("out" + std::to_string(backgroundAt) + ".vkc");
        platform::FileHandle file = platform::CreateFileForWriting(path.c_str());
        ASSERT_NE(file, platform::InvalidFile);
        {
            // The inner block ends the output's life before its file is closed and read back.
            RecordOutput out(file);
            write(out, backgroundAt);
        }
        platform::CloseFile(file);
        Bytes got;
        ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), got));
        // A plain comparison with the two sizes as message, because EXPECT_EQ would print the
        // contents of buffers of several megabytes.
        EXPECT_TRUE(got == expected)
            << backgroundAt << ": " << got.size() << " bytes, not " << expected.size();
    }
}

// An entry record whose texts are decoded into it in place is the record PutEntryRecord
// writes, with the room it was given beyond the texts left out and the next record after it.
TEST(EntryInPlace, MakesTheSameRecordAsPutEntryRecord) {
    struct Case {
        std::u16string a, b;
        int32_t score;
    };
    const Case cases[] = {
        {u"Hund", u"dog", 0},
        {u"", u"", -7},
        {u"\u65E5\u672C", u"\U0001F600 x", 100},
        {std::u16string(32000, u'y'), std::u16string(761, u'z'), 50}, // the largest record
    };
    for (const Case& c : cases) {
        Bytes expected, made;
        RecordOutput plain(expected), inPlace(made);
        ASSERT_EQ(PutEntryRecord(plain, c.a.data(), c.a.size(), c.b.data(), c.b.size(), c.score),
                  WriteResult::Written);
        ASSERT_EQ(PutLessonRecord(plain, u"after", 5), WriteResult::Written);
        EntryInPlace place;
        // The most units A could have had, as for UTF-8 of more bytes than letters (the
        // largest record as it is).
        size_t mostA = c.a.size() + (c.a.size() < 1000 ? c.a.size() / 2 : 0);
        // Begin gets an upper bound for A, 6 units for the 4 of "Hund". The largest record has no
        // slack to give, since any more units would go over the limit for a pair.
        ASSERT_TRUE(place.Begin(inPlace, mostA, c.b.size()));
        // Whole-block stores past each text's end land in the room given for them.
        std::fill_n(place.TextA(), c.a.size() + EntryInPlace::Spare, u'#');
        std::copy(c.a.begin(), c.a.end(), place.TextA());
        // B's place follows from A's real length, not from the bound given to Begin, so the real
        // length must be known by now.
        std::fill_n(place.TextB(c.a.size()), c.b.size() + EntryInPlace::Spare, u'#');
        std::copy(c.b.begin(), c.b.end(), place.TextB(c.a.size()));
        // The real lengths and the score come last. No "#" may be left afterwards, and the lesson
        // record that follows has to start right behind the shortened entry.
        place.Finish(c.a.size(), c.b.size(), c.score);
        ASSERT_EQ(PutLessonRecord(inPlace, u"after", 5), WriteResult::Written);
        EXPECT_EQ(made, expected) << c.a.size() << " and " << c.b.size() << " units";
    }
    // Texts that might not fit one record are not begun.
    Bytes bytes;
    RecordOutput out(bytes);
    EntryInPlace place;
    // 32000 + 762 = 32762, one unit too many for a pair.
    EXPECT_FALSE(place.Begin(out, 32000, 762));
    // This sum would wrap round to 1, so it must not be what decides.
    EXPECT_FALSE(place.Begin(out, SIZE_MAX, 2));
}

} // namespace
