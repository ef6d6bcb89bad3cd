// Deck packages: each generation imported with its lessons, texts and scores, card templates and
// clozes rendered, damaged and hostile packages refused without a trace, and a course exported
// as a package and imported back unchanged.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/vkc/package_fixture.h"
#include "tests/vkc/run_tool.h"
#include "tools/vkc/package_template.h"

namespace {

// Types: a basic one with a reversed card, a cloze, and one of four fields with sections.
FixtureCollection Sample() {
    FixtureCollection c;
    c.types = {
        {10,
         "Basic-ab12",
         false,
         {"Front", "Back"},
         {{"{{Front}}", "{{FrontSide}}<hr id=answer>{{Back}}"},
          {"{{Back}}", "{{FrontSide}}<hr id=answer>{{Front}}"}}},
        {20, "Cloze", true, {"Text", "Extra"}, {{"{{cloze:Text}}", "{{cloze:Text}}<br>{{Extra}}"}}},
        {30,
         "Vocab",
         false,
         {"Word", "Reading", "Meaning", "Audio"},
         {{"{{Word}}{{#Reading}}<br>({{Reading}}){{/Reading}}{{tts de_DE voices=x:Word}}",
           "{{FrontSide}}<hr id=answer>{{Meaning}}{{^Reading}} (no reading){{/Reading}}<br>"
           "{{Audio}}{{type:Word}}"}}},
    };
    c.decks = {{1, "Default"},
               {100, "Chinese::HSK 1::Verbs"},
               {200, "C++ prep"},
               {300, "Custom Study Session", true}};
    c.notes = {
        {1001, 10, {"Hund", "dog<br>&amp; more"}, " B1 "},
        {1002, 10, {"Katze", "cat"}},
        {1003, 20, {"{{c1::Paris}} is in {{c2::France::country}}", "Extra info"}},
        {1004, 30, {"laufen", "", "to run", "[sound:laufen.mp3]"}},
        {1005, 30, {"gehen", "geh-en", "to go", ""}},
        {1006, 20, {"no cloze here", ""}},
        {1007, 10, {"<img src=\"a.png\">", "x"}},
        {1008, 30, {"", "", "nothing asked", ""}},
    };
    c.cards = {
        {1001, 100, 0, 2, 30},     // mature
        {1002, 100, 1},            // only the reversed card: it is the first
        {1003, 200, 0, 2, 5},      // reviewed, young
        {1003, 200, 1},            // new
        {1003, 200, 3, 2, 40},     // stale: c4 is no longer in the text
        {1004, 300, 0, 0, 0, 200}, // in a filtered deck; its home is "C++ prep"
        {1005, 200},
        {1007, 100},
        {1008, 200},
    };
    return c;
}

const char* const SampleDump = R"dump(lesson "Chinese::HSK 1::Verbs"
entry "Hund" "dog\n& more" 100
entry "cat" "Katze" 0
entry "[image: a.png]" "x" 0
lesson "C++ prep"
entry "[...] is in France" "Paris is in France\nExtra info" 50
entry "Paris is in [country]" "Paris is in France\nExtra info" 0
entry "laufen" "to run (no reading)\n[sound: laufen.mp3]" 0
entry "gehen\n(geh-en)" "to go" 0
current 0
direction 1
)dump";

std::string Dump(const std::string& course) {
    return RunTool({"dump", course}).out;
}

TEST(PackageImport, EachGenerationGivesTheSameCourse) {
    const Generation generations[] = {Generation::Oldest, Generation::Plain21, Generation::Zstd21b};
    for (Generation generation : generations) {
        SCOPED_TRACE(int(generation));
        TempFolder folder;
        // The name says nothing: the content makes it a package.
        std::string package = folder.File("deck.bin");
        WriteBytes(package, Package(Sample(), generation));
        std::string course = folder.File("c.vkc");
        ToolRun run = RunTool({"import", course, package});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "added 7, already there 0, skipped 2\n");
        EXPECT_NE(run.err.find("note 1006: skipped: it has no cards"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("note 1008: skipped: its question shows no text"), std::string::npos)
            << run.err;
        EXPECT_EQ(Dump(course), SampleDump);
        // Again: every entry is there already; with add, they come twice.
        run = RunTool({"import", course, package});
        EXPECT_EQ(run.out, "added 0, already there 7, skipped 2\n");
        run = RunTool({"import", course, package, "--duplicates", "add"});
        EXPECT_EQ(run.out, "added 7, already there 0, skipped 2\n");
    }
}

// Databases whose notes or cards hold what only SQLite reads (a real number where an integer
// belongs, a column made when read) are read by SQLite, to the same course.
// A package of thousands of notes is rendered in batches on other threads: it gives the entries,
// in the order, and the skipped notes that its parts give one by one.
TEST(PackageImport, ManyNotesGiveWhatTheirPartsGive) {
    FixtureCollection sample = Sample();
    auto copies = [&](int from, int to) {
        FixtureCollection c = sample;
        c.notes.clear();
        c.cards.clear();
        for (int copy = from; copy < to; ++copy) {
            int64_t shift = int64_t(copy) * 10000;
            for (FixtureNote note : sample.notes) {
                note.id += shift;
                note.fields[0] += " " + std::to_string(copy);
                c.notes.push_back(note);
            }
            for (FixtureCard card : sample.cards) {
                card.note += shift;
                c.cards.push_back(card);
            }
        }
        return c;
    };
    auto skippedOf = [](const std::string& out) {
        size_t at = out.find("skipped ");
        return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 8);
    };
    TempFolder folder;
    std::string whole = folder.File("whole.apkg");
    WriteBytes(whole, Package(copies(0, 200), Generation::Oldest));
    ToolRun run = RunTool({"import", folder.File("whole.vkc"), whole, "--duplicates", "add"});
    ASSERT_EQ(run.status, 0) << run.err;
    int skipped = skippedOf(run.out);
    int partsSkipped = 0;
    for (int part = 0; part < 4; ++part) {
        std::string package = folder.File("part.apkg");
        WriteBytes(package, Package(copies(part * 50, part * 50 + 50), Generation::Oldest));
        run = RunTool({"import", folder.File("parts.vkc"), package, "--duplicates", "add"});
        ASSERT_EQ(run.status, 0) << run.err;
        partsSkipped += skippedOf(run.out);
    }
    EXPECT_EQ(skipped, partsSkipped);
    EXPECT_EQ(skipped, 200); // the cloze note without a deletion, once a copy
    EXPECT_EQ(Dump(folder.File("whole.vkc")), Dump(folder.File("parts.vkc")));
}

TEST(PackageImport, TablesOnlySqliteReadsGiveTheSameCourse) {
    const char* changes[] = {
        "UPDATE cards SET ivl = ivl + 0.25",
        "ALTER TABLE notes ADD COLUMN later text; UPDATE notes SET later = 'x'",
        "ALTER TABLE notes RENAME TO old; CREATE TABLE notes (id integer primary key, guid text, "
        "made GENERATED ALWAYS AS (guid || 'x') VIRTUAL, mid integer, mod integer, usn integer, "
        "tags text, flds text, sfld integer, csum integer, flags integer, data text); INSERT INTO "
        "notes (id, guid, mid, mod, usn, tags, flds, sfld, csum, flags, data) SELECT id, guid, "
        "mid, mod, usn, tags, flds, sfld, csum, flags, data FROM old; DROP TABLE old",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        TempFolder folder;
        std::string package = folder.File("deck.apkg");
        WriteBytes(package, ZipArchive({{"collection.anki2",
                                         ChangedDatabase(OlderDatabase(Sample()), change)},
                                        {"media", "{}"}}));
        std::string course = folder.File("c.vkc");
        ToolRun run = RunTool({"import", course, package});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "added 7, already there 0, skipped 2\n");
        EXPECT_EQ(Dump(course), SampleDump);
    }
}

TEST(PackageImport, FromStandardInputAndBesideText) {
    TempFolder folder;
    std::string course = folder.File("c.vkc");
    std::string words = folder.File("words.txt");
    WriteBytes(words, "eins|one\n");
    std::string package = Package(Sample(), Generation::Zstd21b);
    ToolRun run = RunTool({"import", course, words, "-"}, package);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, words + ": added 1, already there 0, skipped 0\n"
                               "-: added 7, already there 0, skipped 2\n");
    // Text from a pipe, which cannot be read twice, still comes in whole.
    std::string pipeCourse = folder.File("p.vkc");
    std::string command = "printf 'zwei|two\\ndrei|three\\n' | '" + std::string(VARNOK_BINARY_DIR) +
                          "/vkc' import '" + pipeCourse + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Dump(pipeCourse), "lesson \"Lesson1\"\nentry \"zwei\" \"two\" 0\n"
                                "entry \"drei\" \"three\" 0\ncurrent 0\ndirection 1\n");
}

TEST(PackageImport, FieldsChosenByNameOrNumber) {
    FixtureCollection c = Sample();
    c.notes = {{1005, 30, {"gehen", "geh-en", "to <b>go</b>", ""}}};
    c.cards = {{1005, 200}};
    TempFolder folder;
    std::string package = folder.File("p.apkg");
    WriteBytes(package, Package(c, Generation::Oldest));
    for (const char* fields : {"Reading,Meaning", "2,3"}) {
        std::string course = folder.File(std::string(fields) + ".vkc");
        ToolRun run = RunTool({"import", course, package, "--fields", fields});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Dump(course),
                  "lesson \"C++ prep\"\nentry \"geh-en\" \"to go\" 0\ncurrent 0\ndirection 1\n");
    }
    ToolRun run = RunTool({"import", folder.File("x.vkc"), package, "--fields", "Word,Nope"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("has no field \"Nope\""), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(folder.File("x.vkc")));
}

// Each cloze card is the whole text again: a note with more than a hundred numbers is skipped
// instead of taking time that grows with the text times its numbers. A template that repeats a
// long field stops rendering once the side is far past what an entry holds. Image masks have no
// text to ask.
TEST(PackageImport, OversizedAndImageNotesAreSkipped) {
    auto clozes = [](int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "{{c" + std::to_string(i) + "::w" + std::to_string(i) + "}} ";
        return text;
    };
    FixtureCollection c = Sample();
    std::string repeated;
    for (int i = 0; i < 17; ++i)
        repeated += "{{Front}}";
    c.types.push_back({40, "Repeats", false, {"Front", "Back"}, {{repeated, "{{Back}}"}}});
    c.notes = {{1001, 20, {clozes(100), ""}},
               {1002, 20, {clozes(101), ""}},
               {1004, 20, {"{{c1::image-occlusion:rect:left=.1:top=.2:width=.3:height=.1}}", ""}},
               {1003, 40, {std::string(1 << 20, 'x'), "b"}}};
    c.cards = {{1001, 200}, {1002, 200}, {1003, 200}, {1004, 200}};
    TempFolder folder;
    std::string package = folder.File("p.apkg");
    WriteBytes(package, Package(c, Generation::Oldest));
    ToolRun run = RunTool({"import", folder.File("c.vkc"), package});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "added 100, already there 0, skipped 3\n");
    EXPECT_NE(run.err.find("note 1002: skipped: its text has 101 cloze numbers"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("note 1003: skipped: its card shows more HTML than any entry holds"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("note 1004: skipped: its deletions mask parts of an image"),
              std::string::npos)
        << run.err;
}

struct TemplateCase {
    const char* tmpl;
    CardSide side;
    int cloze;
    const char* rendered;
};

std::string Rendered(std::string_view tmpl, const CardFields& card, CardSide side) {
    std::string out;
    return RenderCardSide(tmpl, card, side, out) ? out : "(too long)";
}

TEST(PackageTemplates, Render) {
    std::vector<std::string> names = {"Front", "Back", "Empty", "Text"};
    CardFields card;
    card.names = &names;
    card.values = {"F", "B", " <br> ", "{{c1::one::hint}} {{c2::two}}"};
    card.tags = " t1 t2 ";
    card.noteType = "Basic";
    card.deck = "Top::Sub";
    card.cardName = "Card 1";
    const TemplateCase cases[] = {
        {"{{Front}}", CardSide::Question, 0, "F"},
        {"{{ Front }}/{{front}}", CardSide::Question, 0, "F/F"},
        {"{{FrontSide}}<hr id=answer>{{Back}}", CardSide::Answer, 0, "<hr id=answer>B"},
        {"{{#Front}}yes {{Back}}{{/Front}}{{#Empty}}no{{/Empty}}", CardSide::Question, 0, "yes B"},
        {"{{^Empty}}shown{{/Empty}}{{^Front}}hidden{{/Front}}", CardSide::Question, 0, "shown"},
        {"{{#Front}}{{#Empty}}x{{/Empty}}y{{/Front}}", CardSide::Question, 0, "y"},
        {"{{#Missing}}x{{/Missing}}z", CardSide::Question, 0, "z"},
        {"{{text:Front}} {{hint:Back}} {{unknownfilter:Front}}", CardSide::Question, 0, "F B F"},
        {"{{type:Back}}{{tts en_US:Front}}{{tts en_US voices=a:Front}}", CardSide::Answer, 0, ""},
        {"{{Tags}}|{{Type}}|{{Deck}}|{{Subdeck}}|{{Card}}", CardSide::Question, 0,
         "t1 t2|Basic|Top::Sub|Sub|Card 1"},
        {"{{Missing}}{{}}after", CardSide::Question, 0, "after"},
        {"open {{Front", CardSide::Question, 0, "open {{Front"},
        {"{{#Front}}never closed", CardSide::Question, 0, "never closed"},
        {"stray {{/Front}}end", CardSide::Question, 0, "stray end"},
        {"{{cloze:Text}}", CardSide::Question, 1, "[hint] two"},
        {"{{cloze:Text}}", CardSide::Question, 2, "one [...]"},
        {"{{cloze:Text}}", CardSide::Answer, 2, "one two"},
        {"{{type:cloze:Text}}", CardSide::Answer, 1, ""},
        {"{{#c2}}second{{/c2}}{{#c1}}first{{/c1}}", CardSide::Question, 1, "first"},
        {"{{kanji:Front}}", CardSide::Question, 0, "F"},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.tmpl);
        card.cloze = c.cloze;
        EXPECT_EQ(Rendered(c.tmpl, card, c.side), c.rendered);
    }
    names.push_back("Ruby");
    card.values.push_back("日本[にほん] 語[ご]です");
    card.cloze = 0;
    EXPECT_EQ(Rendered("{{kana:Ruby}}|{{kanji:Ruby}}|{{furigana:Ruby}}", card, CardSide::Question),
              "にほんごです|日本語です|日本(にほん)語(ご)です");
    EXPECT_EQ(TemplateClozeNumbers("{{cloze:Text}} {{Front}}", card), (std::vector<int>{1, 2}));
}

// Damaged and hostile packages: a clear message, status 1, no course made or changed, and no
// temporary file left.
// A package whose deflated database has bytes changed halfway through its data.
std::string DamagedDeflate(const std::string& database) {
    std::string archive = ZipArchive({{"collection.anki2", database}});
    size_t data = 30 + std::string_view("collection.anki2").size(); // after the local header
    size_t packed = size_t(uint8_t(archive[18])) | size_t(uint8_t(archive[19])) << 8 |
                    size_t(uint8_t(archive[20])) << 16 | size_t(uint8_t(archive[21])) << 24;
    for (size_t i = data + packed / 2; i < data + packed / 2 + 8; ++i)
        archive[i] = char(archive[i] ^ 0x5A);
    return archive;
}

TEST(PackageImport, DamagedAndHostilePackagesChangeNothing) {
    std::string good = Package(Sample(), Generation::Oldest);
    std::string database = OlderDatabase(Sample());
    std::string corrupt = database;
    for (size_t i = 100; i < corrupt.size(); i += 7)
        corrupt[i] = char(corrupt[i] ^ 0x5A);
    // A stored member whose bytes no longer match its checksum.
    std::string changedStored = ZipArchive({{"collection.anki2", database}}, false);
    changedStored[30 + 16 + 200] = char(changedStored[30 + 16 + 200] ^ 1);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "not a complete ZIP archive"},
        {"not a ZIP", "just some text\n", "is not a deck package"},
        {"no collection", ZipArchive({{"media", "{}"}, {"0", "x"}}), "without a collection"},
        {"not SQLite", ZipArchive({{"collection.anki2", "hello"}}), "no SQLite database"},
        {"corrupt database", ZipArchive({{"collection.anki2", corrupt}}), "damaged"},
        {"corrupt deflated data", DamagedDeflate(database), "has a damaged member"},
        {"corrupt stored data", changedStored, "does not match its checksum"},
        {"damaged zstd",
         ZipArchive({{"collection.anki21b", ZstdFrame(database).substr(0, 200)}}, false),
         "damaged compressed collection"},
        {"deflate bomb", ZipArchive({{"collection.anki2", std::string(70 << 20, '\0')}}),
         "far larger than the package"},
        {"zstd bomb",
         ZipArchive({{"collection.anki21b", ZstdFrame(std::string(70 << 20, '\0'))}}, false),
         "far larger than the package"},
        // Written to harm: notes as a view without end, a field made a gigabyte when read.
        {"notes a view",
         ZipArchive({{"collection.anki2",
                      ChangedDatabase(database,
                                      "DROP TABLE notes; CREATE VIEW notes AS WITH RECURSIVE "
                                      "r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT i "
                                      "AS id, 10 AS mid, '' AS tags, 'a' AS flds FROM r")}}),
         "lacks the tables of a deck package"},
        {"field made when read",
         ZipArchive(
             {{"collection.anki2",
               ChangedDatabase(database, "ALTER TABLE notes RENAME COLUMN flds TO stored; ALTER "
                                         "TABLE notes ADD COLUMN flds GENERATED ALWAYS AS "
                                         "(hex(zeroblob(500000000))) VIRTUAL")}}),
         "holds a value over 64 MiB"},
        {"dot-dot name", ZipArchive({{"collection.anki2", database}, {"..", "x"}}),
         "points into a folder"},
        {"folder name", ZipArchive({{"collection.anki2", database}, {"../../evil", "x"}}),
         "points into a folder"},
    };
    TempFolder folder;
    std::string temporary = folder.File("tmp");
    std::filesystem::create_directory(temporary);
    setenv("TMPDIR", temporary.c_str(), 1);
    std::string existing = folder.File("existing.vkc");
    WriteBytes(folder.File("w.txt"), "a|b\n");
    ASSERT_EQ(RunTool({"import", existing, folder.File("w.txt")}).status, 0);
    std::string before = ReadBytes(existing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string package = folder.File("bad.apkg");
        WriteBytes(package, c.bytes);
        std::string fresh = folder.File("fresh.vkc");
        ToolRun run = RunTool({"import", fresh, package});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing imported"), std::string::npos) << run.err;
        EXPECT_FALSE(FileExists(fresh));
        run = RunTool({"import", existing, package});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(ReadBytes(existing), before);
        EXPECT_TRUE(std::filesystem::is_empty(temporary));
    }
    unsetenv("TMPDIR");
}

TEST(PackageExport, RoundTripAndWhatOtherReadersSee) {
    TempFolder folder;
    std::string course = folder.File("c.vkc");
    std::string words = folder.File("w.txt");
    WriteBytes(words, "#separator:tab\n#columns:A\tB\tLesson\tScore\n"
                      "Hund\tdog\tGerman::Nouns\t100\n"
                      "\"two\nlines\"\t<b> & \"x\"\tGerman::Nouns\t50\n"
                      "  spaced  \t[sound:x.mp3]\tOther\t0\n"
                      "odd\t\xF0\xA0\x80\x80 beyond\tOther\t73\n"
                      "neg\tative\tOther\t-5\n"
                      "unit\x1Fsep\tb\tdefault\t100\n"
                      "x\ty\tgerman::nouns\t0\n");
    ASSERT_EQ(RunTool({"import", course, words}).status, 0);
    std::string package = folder.File("out.apkg");
    ToolRun run = RunTool({"export", course, "--output", package});
    ASSERT_EQ(run.status, 0) << run.err;
    // Through a pipe with --format: the same package.
    ToolRun piped = RunTool({"export", course, "--format", "apkg"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(ZipMembers(piped.out).size(), 2u);

    std::string back = folder.File("back.vkc");
    run = RunTool({"import", back, package});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "added 7, already there 0, skipped 0\n");
    // Readers take deck names without regard to case: the second of two such lessons is
    // told apart by its place.
    std::string expected = Dump(course);
    std::string caseTwin = "lesson \"german::nouns\"";
    ASSERT_NE(expected.find(caseTwin), std::string::npos);
    expected.replace(expected.find(caseTwin), caseTwin.size(), "lesson \"german::nouns (4)\"");
    EXPECT_EQ(Dump(back), expected);

    std::string bytes = ReadBytes(package);
    EXPECT_EQ(bytes.substr(8, 2), std::string("\x08\x00", 2)) << "a small database is deflated";
    auto members = ZipMembers(bytes);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].first, "collection.anki2");
    EXPECT_EQ(members[1], (std::pair<std::string, std::string>{"media", "{}"}));
    const std::string& db = members[0].second;
    EXPECT_EQ(db.substr(18, 2), std::string("\x01\x01", 2)); // no WAL
    EXPECT_EQ(QueryRows(db, "SELECT ver FROM col"), (std::vector<std::string>{"11"}));
    EXPECT_EQ(QueryRows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"cards", "col", "graves", "notes", "revlog"}));
    EXPECT_EQ(QueryRows(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"),
              (std::vector<std::string>{"7"}));
    EXPECT_EQ(QueryRows(db, "SELECT replace(flds, char(31), '|'), tags FROM notes ORDER BY id"),
              (std::vector<std::string>{
                  "Hund|dog|",
                  "two<br>lines|&lt;b&gt; &amp; &quot;x&quot;|",
                  "  spaced  |[sound:x.mp3]|",
                  "odd|\xF0\xA0\x80\x80 beyond| varnok-score:73 ",
                  "neg|ative| varnok-score:-5 ",
                  "unit&#31;sep|b|",
                  "x|y|",
              }));
    // Each note has its two fields and a guid of its own; the sort field and the checksum are
    // of the first field with its HTML taken out.
    EXPECT_EQ(QueryRows(db, "SELECT count(*), count(DISTINCT guid) FROM notes WHERE "
                            "length(flds) - length(replace(flds, char(31), '')) = 1"),
              (std::vector<std::string>{"7|7"}));
    EXPECT_EQ(QueryRows(db, "SELECT sfld, csum FROM notes WHERE sfld LIKE 'two%'"),
              (std::vector<std::string>{"twolines|995287887"}));
    EXPECT_EQ(QueryRows(db, "SELECT c.type, c.ivl FROM cards c JOIN notes n ON n.id = c.nid "
                            "ORDER BY n.id"),
              (std::vector<std::string>{"2|21", "2|1", "0|0", "2|1", "0|0", "2|21", "0|0"}));
    // One deck per lesson, by name; the lesson named as the default deck is that deck, and
    // the note type's deck is one of them.
    std::vector<std::string> decks =
        QueryRows(db, "SELECT j.key, json_extract(j.value, '$.name') FROM col, "
                      "json_each(col.decks) j ORDER BY CAST(j.key AS INTEGER)");
    ASSERT_EQ(decks.size(), 4u);
    EXPECT_EQ(decks[0], "1|default");
    EXPECT_EQ(decks[1].substr(decks[1].find('|')), "|German::Nouns");
    EXPECT_EQ(decks[2].substr(decks[2].find('|')), "|Other");
    EXPECT_EQ(decks[3].substr(decks[3].find('|')), "|german::nouns (4)");
    EXPECT_EQ(QueryRows(db, "SELECT count(*) FROM col, json_each(col.models) m, "
                            "json_each(col.decks) d WHERE json_extract(m.value, '$.did') = "
                            "json_extract(d.value, '$.id')"),
              (std::vector<std::string>{"1"}));

    // A package goes to no terminal; a course that does not load exports nothing.
    run = RunTool({"export", folder.File("missing.vkc"), "--output", folder.File("m.apkg")});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(FileExists(folder.File("m.apkg")));
}

// Courses large enough for the notes to be made on several threads, in batches: the same lesson
// and texts in different batches (their guids told apart in order), a note too long for a page
// of its own (its batch made row by row), a first field SQLite takes for a number other than an
// integer (the whole database made by SQLite), and each way out: a file, standard output that is
// a file, a pipe. Whichever way, SQLite finds the database sound and the course comes back.
TEST(PackageExport, LargeCoursesEveryWay) {
    struct Case {
        const char* what;
        int entries;
        std::string special; // one more line, in the middle
    };
    const Case cases[] = {
        {"batches side by side", 9000, ""},
        {"a row in overflow pages", 9000, std::string(30000, 'l') + "\tlong\tL1\t50\n"},
        {"a real number to sort by", 5000, "3.5\treal\tL1\t0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::string course = folder.File("c.vkc");
        std::string words = "#separator:tab\n#columns:A\tB\tLesson\tScore\n";
        for (int i = 0; i < c.entries; ++i) {
            if (i == c.entries / 2)
                words += c.special;
            // Every 700th entry repeats one of the first lesson's.
            int n = i % 700 == 699 ? i % 50 : i;
            words += "w\xC3\xB6rt " + std::to_string(n) +
                     "\t\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE " + std::to_string(n) + "\tL" +
                     std::to_string(i % 700 == 699 ? 0 : i % 3) + "\t" +
                     std::to_string(i % 4 == 0   ? 0
                                    : i % 4 == 1 ? 50
                                    : i % 4 == 2 ? 100
                                                 : 7) +
                     "\n";
        }
        WriteBytes(folder.File("w.txt"), words);
        ToolRun run = RunTool({"import", course, folder.File("w.txt"), "--duplicates", "add"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string expected = Dump(course);

        std::string file = folder.File("file.apkg");
        run = RunTool({"export", course, "--output", file});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string standardOut = folder.File("stdout.apkg");
        std::string command = std::string(VARNOK_BINARY_DIR) + "/vkc export '" + course +
                              "' --format apkg > '" + standardOut + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ToolRun piped = RunTool({"export", course, "--format", "apkg"});
        ASSERT_EQ(piped.status, 0) << piped.err;
        std::string pipedFile = folder.File("piped.apkg");
        WriteBytes(pipedFile, piped.out);

        for (const std::string& package : {file, standardOut, pipedFile}) {
            SCOPED_TRACE(package);
            std::string bytes = ReadBytes(package);
            ASSERT_GT(bytes.size(), 30u);
            EXPECT_EQ(bytes[8], 0) << "a large database is stored, as it was written";
            auto members = ZipMembers(bytes);
            ASSERT_EQ(members.size(), 2u);
            const std::string& db = members[0].second;
            EXPECT_EQ(QueryRows(db, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
            int notes = c.entries + (c.special.empty() ? 0 : 1);
            EXPECT_EQ(
                QueryRows(db, "SELECT count(*), count(DISTINCT guid) FROM notes"),
                (std::vector<std::string>{std::to_string(notes) + "|" + std::to_string(notes)}));
            EXPECT_EQ(QueryRows(db, "SELECT count(*) FROM cards c JOIN notes n ON n.id = c.nid"),
                      (std::vector<std::string>{std::to_string(notes)}));
            std::string back = folder.File("back.vkc");
            std::filesystem::remove(back);
            run = RunTool({"import", back, package, "--duplicates", "add"});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(Dump(back), expected);
        }
    }
}

// A course that does not load leaves standard output as it was, a file included.
TEST(PackageExport, ACourseThatDoesNotLoadLeavesStandardOutputEmpty) {
    TempFolder folder;
    std::string course = folder.File("c.vkc");
    std::string words;
    for (int i = 0; i < 20000; ++i)
        words += "a" + std::to_string(i) + "|b\n";
    ASSERT_EQ(RunTool({"import", course}, words).status, 0);
    std::string bytes = ReadBytes(course);
    WriteBytes(course, bytes.substr(0, bytes.size() - 100)); // cut short: its end is missing
    std::string standardOut = folder.File("stdout.apkg");
    std::string command = std::string(VARNOK_BINARY_DIR) + "/vkc export '" + course +
                          "' --format apkg > '" + standardOut + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadBytes(standardOut).size(), 0u);
}

} // namespace
