/*
 * Turns a deck package into course entries. PackageNotes::Open gets the database bytes out of the
 * ZIP archive under a size limit, and PackageCollection reads them in place, so those bytes live
 * as long as the collection. ForEachEntry then scans the notes; an EntryMaker turns each into
 * entries or into one skipped note with its reason. The first notes are rendered during the scan,
 * later ones in batches on other threads when there are processors enough, and all entries pass
 * through one relay in note order. Open must have succeeded before ForEachEntry is called.
 */
#include "tools/vkc/package_entries.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <utility>

#include "files/course_format.h"
#include "platform/system/processors.h"
#include "tools/vkc/cloze.h"
#include "tools/vkc/import_html.h"
#include "tools/vkc/ordered_work.h"
#include "tools/vkc/package_collection.h"
#include "tools/vkc/package_relay.h"
#include "tools/vkc/package_template.h"
#include "tools/vkc/package_text.h"
#include "tools/vkc/package_zip.h"
#include "tools/vkc/package_zstd.h"

namespace {

// No member may come out larger than this many times the package, nor larger than
// MaxMemberBytes; small packages may still hold databases up to MinMemberLimit. Real databases
// shrink a few times in a package; a bomb shrinks a thousand times and more.
constexpr uint64_t MemberRatio = 200;
constexpr uint64_t MinMemberLimit = uint64_t(64) << 20;
// The ceiling wins over the ratio: a 30 MiB package would be allowed 6000 MiB by MemberRatio, but
// gets 4 GiB.
constexpr uint64_t MaxMemberBytes = uint64_t(4) << 30;

// N separators give N + 1 values, so an empty last field still counts and an empty string gives
// one empty value. The values are views into flds and hold only as long as it does.
void SplitFields(std::string_view flds, std::vector<std::string_view>& values) {
    values.clear();
    size_t start = 0;
    for (;;) {
        size_t cut = flds.find('\x1F', start);
        values.push_back(flds.substr(start, cut == std::string_view::npos ? cut : cut - start));
        if (cut == std::string_view::npos)
            return;
        start = cut + 1;
    }
}

// A null card, one the note has no row for, scores like a new one.
int32_t CardScore(const PackageCard* card) {
    if (card == nullptr || card->type == 0)
        return 0;
    // Only a card in review can reach 100: with an interval of 21 days it does, with 20 it gets
    // 50. Learning and relearning cards get 50 whatever their interval.
    return card->type == 2 && card->interval >= MatureDays ? 100 : 50;
}

// The score a tag of the note sets; false when it has none.
bool TaggedScore(std::string_view tags, int32_t& score) {
    size_t at = 0;
    while ((at = tags.find(ScoreTag, at)) != std::string_view::npos) {
        // The tag must start a word, so a longer tag that merely ends in ScoreTag is passed over.
        bool wordStart = at == 0 || tags[at - 1] == ' ';
        size_t start = at + ScoreTag.size();
        size_t end = tags.find(' ', start);
        std::string_view digits =
            tags.substr(start, end == std::string_view::npos ? end : end - start);
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), score);
        // The whole rest of the word must be a number: "70" is taken, "70x" and a number too large
        // for 32 bits are not, and the search goes on. from_chars may have stored a value by then,
        // so score means something only when this returns true.
        if (wordStart && ec == std::errc() && ptr == digits.data() + digits.size())
            return true;
        at = start;
    }
    return false;
}

// A lesson name of at most MaxLessonNameLength UTF-16 units, cut between characters.
std::string LessonName(std::string_view deck) {
    if (deck.empty())
        return "Default";
    size_t units = 0;
    size_t pos = 0;
    while (pos < deck.size()) {
        auto lead = uint8_t(deck[pos]);
        // The lead byte alone gives the length of the UTF-8 sequence. A sequence of four bytes
        // lies outside the basic plane and takes two UTF-16 units; when just one unit is left the
        // name ends before it, one unit short.
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        size_t width = length == 4 ? 2 : 1;
        if (units + width > MaxLessonNameLength)
            break;
        units += width;
        pos += length;
    }
    // A sequence cut off at the end of the name can carry pos past the last byte.
    return std::string(deck.substr(0, std::min(pos, deck.size())));
}

// Which field a --fields part names in a note type: its name, else its number from 1.
int FieldIndex(const PackageNoteType& type, std::string_view part) {
    // Names go first, so a field that is itself called "2" is found by its name, wherever it
    // stands.
    for (size_t i = 0; i < type.fields.size(); ++i)
        if (type.fields[i] == part)
            return int(i);
    // The part must be a number as a whole and within the type's fields: of three fields, "3"
    // gives index 2, while "0", "4" and "2a" give -1.
    int number = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), number);
    if (ec == std::errc() && ptr == part.data() + part.size() && number >= 1 &&
        size_t(number) <= type.fields.size())
        return number - 1;
    return -1;
}

// Makes the entries of one note at a time. It keeps references to the collection, take and
// skipped, and views into fields, so all of these must outlive it. Its buffers are reused from
// note to note, so one maker serves one thread, and the views in an entry hold only until the next
// one is made.
class EntryMaker {
public:
    EntryMaker(const PackageCollection& collection, std::string_view fields,
               const std::function<void(const PackageEntry&)>& take,
               std::vector<SkippedNote>& skipped)
        : collection_(collection), take_(take), skipped_(skipped) {
        // Only the first comma splits, so a later one belongs to the name of B. Without a comma
        // the card templates are used.
        size_t comma = fields.find(',');
        if (comma != std::string_view::npos) {
            fieldA_ = fields.substr(0, comma);
            fieldB_ = fields.substr(comma + 1);
            byFields_ = true;
        }
    }

    // Each note ends either in its entries or in a single Skip. The ways are tried in a fixed
    // order: two chosen fields, the exact texts of an exported note, cloze, then the template of
    // the first card.
    void Add(const PackageNote& note) {
        auto type = collection_.NoteTypes().find(note.typeId);
        if (type == collection_.NoteTypes().end())
            return Skip(note, "its note type is missing from the package");
        if (note.cards.empty())
            return Skip(note, "it has no cards");
        const PackageNoteType& noteType = type->second;
        // The cards ascend by ord, so the first one decides the lesson for the whole note, even
        // when its other cards lie in other decks.
        std::string_view deck = collection_.DeckName(note.cards.front().deck);
        // Kept from note to note, for the storage of its values.
        std::vector<std::string_view> values = std::move(card_.values);
        // Clears what the last note left, such as its cloze number and card name, which would
        // otherwise reach this one's rendering.
        card_ = CardFields{};
        CardFields& card = card_;
        card.names = &noteType.fields;
        card.values = std::move(values);
        SplitFields(note.fields, card.values);
        card.tags = note.tags;
        card.noteType = noteType.name;
        card.deck = deck;
        std::string_view lesson = LessonFor(deck);
        int32_t tagged = 0;
        bool hasTag = TaggedScore(note.tags, tagged);

        if (byFields_) {
            int a = FieldIndex(noteType, fieldA_);
            int b = FieldIndex(noteType, fieldB_);
            if (a < 0 || b < 0)
                return Skip(note, "its note type \"" + noteType.name + "\" has no field \"" +
                                      std::string(a < 0 ? fieldA_ : fieldB_) + "\"");
            // A note may hold fewer values than its type has fields; a missing one reads as empty.
            auto value = [&](int i) {
                return size_t(i) < card.values.size() ? card.values[size_t(i)] : std::string_view();
            };
            a_.clear();
            b_.clear();
            AppendHtmlAsText(value(a), a_);
            AppendHtmlAsText(value(b), b_);
            Push(lesson, note.id, hasTag ? tagged : CardScore(&note.cards.front()));
            return;
        }
        // The notes an export wrote take their texts back exactly, spaces and all.
        if (noteType.name == ExportNoteTypeName && card.values.size() == 2 &&
            ExactFieldText(card.values[0], a_) && ExactFieldText(card.values[1], b_)) {
            Push(lesson, note.id, hasTag ? tagged : CardScore(&note.cards.front()));
            return;
        }
        if (noteType.templates.empty())
            return Skip(note, "its note type \"" + noteType.name + "\" has no card template");
        if (noteType.cloze) {
            const PackageTemplate& tmpl = noteType.templates.front();
            card.cardName = tmpl.name;
            // The numbers come from the fields that the question side shows as cloze, and each
            // makes one entry.
            std::vector<int> numbers = TemplateClozeNumbers(tmpl.question, card);
            if (numbers.empty())
                return Skip(note, "it has no cloze deletion");
            // Deletions that are shapes masking parts of an image have no text to ask.
            if (note.fields.find("::image-occlusion:") != std::string_view::npos)
                return Skip(note, "its deletions mask parts of an image, which shows no text");
            if (numbers.size() > MaxClozeCards)
                return Skip(note, "its text has " + std::to_string(numbers.size()) +
                                      " cloze numbers; at most " + std::to_string(MaxClozeCards) +
                                      " make entries");
            // All of the note's entries or none: each is made before any is given.
            struct Cloze {
                std::string a, b;
                int32_t score = 0;
            };
            std::vector<Cloze> clozes;
            for (int number : numbers) {
                card.cloze = number;
                const PackageCard* state = nullptr;
                // Cloze numbers count from 1 and ords from 0: number 3 belongs to the card with
                // ord 2. With no such card, state stays null and the entry scores 0.
                for (const PackageCard& c : note.cards)
                    if (c.ord == number - 1)
                        state = &c;
                Cloze& entry = clozes.emplace_back();
                if (!Sides(tmpl, card, entry.a, entry.b))
                    return Skip(note, std::string(TooLongCard));
                entry.score = CardScore(state);
            }
            for (const Cloze& entry : clozes)
                take_(PackageEntry{lesson, entry.a, entry.b, entry.score, note.id});
            return;
        }
        const PackageCard& first = note.cards.front();
        // An ord picks its template by position: 1 takes the second. One outside the list, such as
        // 5 with two templates, falls back to the first.
        const PackageTemplate& tmpl =
            first.ord >= 0 && size_t(first.ord) < noteType.templates.size()
                ? noteType.templates[size_t(first.ord)]
                : noteType.templates.front();
        card.cardName = tmpl.name;
        if (!Sides(tmpl, card, a_, b_))
            return Skip(note, std::string(TooLongCard));
        Push(lesson, note.id, hasTag ? tagged : CardScore(&first));
    }

private:
    static constexpr std::string_view TooLongCard =
        "its card shows more HTML than any entry holds (over 16 MiB)";

    // Both sides of the card, made plain text; false when one is too long to render.
    bool Sides(const PackageTemplate& tmpl, const CardFields& card, std::string& a,
               std::string& b) {
        // AppendHtmlAsText adds to its target, and a_ may still hold the text of an exact attempt
        // that failed on the second field.
        a.clear();
        b.clear();
        if (!RenderCardSide(tmpl.question, card, CardSide::Question, html_))
            return false;
        // The question must be taken out of html_ before the answer is rendered into the same
        // buffer.
        AppendHtmlAsText(html_, a);
        if (!RenderCardSide(tmpl.answer, card, CardSide::Answer, html_))
            return false;
        AppendHtmlAsText(html_, b);
        return true;
    }

    void Skip(const PackageNote& note, std::string why) {
        skipped_.push_back({note.id, std::move(why)});
    }

    std::string_view LessonFor(std::string_view deck) {
        // Neighbouring notes often share a deck, so the last name is kept. The test for empty
        // matters: lastDeck_ starts empty, and a first note without a deck would otherwise get an
        // empty lesson instead of "Default".
        if (!lastDeck_.empty() && deck == lastDeck_)
            return lastLesson_;
        lastDeck_.assign(deck);
        lastLesson_ = LessonName(deck);
        return lastLesson_;
    }

    void Push(std::string_view lesson, int64_t note, int32_t score) {
        take_(PackageEntry{lesson, a_, b_, score, note});
    }

    const PackageCollection& collection_;
    const std::function<void(const PackageEntry&)>& take_;
    std::vector<SkippedNote>& skipped_;
    bool byFields_ = false;
    std::string_view fieldA_, fieldB_;
    std::string lastDeck_, lastLesson_;
    std::string a_, b_, html_; // kept from note to note, for their storage
    CardFields card_;
};

// The collection database of the package, as bytes of an SQLite file: in block when it could be
// inflated whole, else in database.
bool ReadDatabase(PackageArchive& archive, uint64_t limit, platform::MappedBlock& block,
                  size_t& blockBytes, std::string& database, std::string& problem) {
    // Newer packages also hold an old database whose only note asks to upgrade: the newest
    // one present is the real one.
    if (archive.Has("collection.anki21b")) {
        std::string packed;
        if (!archive.Read("collection.anki21b", limit, packed, problem))
            return false;
        if (!IsZstdFrame(packed)) {
            database = std::move(packed); // a writer that left it plain
            return true;
        }
        // The limit holds for this second layer too, since a member that is small out of the ZIP
        // archive can still grow hugely here.
        switch (ZstdDecode(packed, limit, database)) {
        case ZstdResult::Ok:
            return true;
        case ZstdResult::TooLarge:
            problem = "holds a collection far larger than the package (a bomb?); the package is "
                      "refused";
            return false;
        case ZstdResult::Damaged:
            problem = "holds a damaged compressed collection (cut short?)";
            return false;
        }
    }
    // Newer name first. The first one present decides: when it cannot be read the package fails,
    // with no falling back to the older one.
    for (const char* name : {"collection.anki21", "collection.anki2"}) {
        if (!archive.Has(name))
            continue;
        switch (archive.ReadWhole(name, limit, block, blockBytes, problem)) {
        case PackageArchive::WholeRead::Read:
            return true;
        case PackageArchive::WholeRead::Failed:
            return false;
        // The member is there but cannot be inflated in one step, so it is read into the string;
        // blockBytes_ staying 0 tells Open to look there.
        case PackageArchive::WholeRead::NotWhole:
            return archive.Read(name, limit, database, problem);
        }
    }
    problem = "is a ZIP archive without a collection database; it is no deck package";
    return false;
}

} // namespace

// Defined here, where PackageCollection is complete, as the unique_ptr to it needs for its
// deletion.
PackageNotes::PackageNotes() = default;
PackageNotes::~PackageNotes() = default;

bool PackageNotes::Open(const std::string& path, std::string& problem) {
    std::error_code error;
    uint64_t packageBytes = std::filesystem::file_size(path, error);
    // On failure file_size returns the largest value, which would spoil the limit. With 0 the
    // limit is MinMemberLimit, and opening the archive reports what is wrong.
    if (error)
        packageBytes = 0;
    // A package of 100 KiB gets the floor of 64 MiB, one of 1 MiB gets 200 MiB.
    uint64_t limit = std::min(MaxMemberBytes, std::max(MinMemberLimit, packageBytes * MemberRatio));
    PackageArchive archive;
    if (!archive.Open(path, problem))
        return false;
    if (!ReadDatabase(archive, limit, block_, blockBytes_, database_, problem))
        return false;
    char* data = blockBytes_ > 0 ? reinterpret_cast<char*>(block_.Data()) : database_.data();
    size_t size = blockBytes_ > 0 ? blockBytes_ : database_.size();
    // The length 16 is given because the header includes its closing zero byte, at which a plain
    // literal would end.
    if (!std::string_view(data, size).starts_with(std::string_view("SQLite format 3\0", 16))) {
        problem = "holds a collection that is no SQLite database";
        return false;
    }
    collection_ = std::make_unique<PackageCollection>();
    return collection_->Open(data, size, problem);
}

namespace {

// Notes waiting to be made entries, copied out of the scan (whose views hold during a call only),
// and then the entries and skipped notes they gave, in note order.
struct NoteBatch {
    // Offsets rather than views, because bytes and cards move in memory as more notes are added.
    struct Note {
        int64_t id, typeId;
        size_t tags, tagsEnd, fields, fieldsEnd; // in bytes
        size_t cards, cardsEnd;                  // in cards
    };
    // Each text ends where the next begins: "Verbs", "go" and "gehen" at the start of entryBytes
    // give lesson 0, a 5, b 7 and end 12.
    struct Made {
        size_t lesson, a, b, end; // in entryBytes
        int32_t score;
        int64_t note;
    };
    std::string bytes;
    std::vector<Note> notes;
    std::vector<PackageCard> cards;
    std::string entryBytes;
    std::vector<Made> entries;
    std::vector<SkippedNote> skipped;

    void Clear() {
        bytes.clear();
        notes.clear();
        cards.clear();
        entryBytes.clear();
        entries.clear();
        skipped.clear();
    }
};

// Notes are rendered this many at a time on other threads once a package holds more.
constexpr size_t BatchNotes = 1024;

} // namespace

bool PackageNotes::ForEachEntry(std::string_view fields,
                                const std::function<void(const PackageEntry&)>& take,
                                std::vector<SkippedNote>& skipped, std::string& problem) {
    EntryRelay relay(take);
    // A named std::function, because EntryMaker keeps a reference to it; a lambda passed directly
    // would become a temporary that is gone after the constructor. The same goes for keep below.
    std::function<void(const PackageEntry&)> add = [&](const PackageEntry& entry) {
        relay.Add(entry);
    };
    EntryMaker maker(*collection_, fields, add, skipped);
    // The first notes are rendered here; a package of more is rendered in batches on other
    // threads, and their entries handed on in order.
    std::unique_ptr<OrderedWork<NoteBatch>> work;
    // Runs on the worker threads. It writes to its own batch alone, with a maker of its own, and
    // from the collection it reads just the note types and deck names.
    auto render = [&](NoteBatch& batch) {
        std::function<void(const PackageEntry&)> keep = [&batch](const PackageEntry& entry) {
            NoteBatch::Made made{batch.entryBytes.size(), 0, 0, 0, entry.score, entry.note};
            batch.entryBytes += entry.lesson;
            made.a = batch.entryBytes.size();
            batch.entryBytes += entry.a;
            made.b = batch.entryBytes.size();
            batch.entryBytes += entry.b;
            made.end = batch.entryBytes.size();
            batch.entries.push_back(made);
        };
        EntryMaker own(*collection_, fields, keep, batch.skipped);
        std::string_view bytes = batch.bytes;
        for (const NoteBatch::Note& note : batch.notes) {
            // PackageNote refers to a vector of cards, so this note's share is copied into one
            // that lives through the call to Add.
            std::vector<PackageCard> cards(batch.cards.begin() + ptrdiff_t(note.cards),
                                           batch.cards.begin() + ptrdiff_t(note.cardsEnd));
            own.Add(PackageNote{note.id, note.typeId,
                                bytes.substr(note.tags, note.tagsEnd - note.tags),
                                bytes.substr(note.fields, note.fieldsEnd - note.fields), cards});
        }
    };
    // Hands finished batches to the relay, oldest first, which keeps the order of the notes. With
    // wait it goes on until no batch is left; without, it stops once fewer than MostOut are out,
    // so the scan cannot run far ahead of the rendering.
    auto takeDone = [&](bool wait) {
        while (NoteBatch* batch = work->Oldest(wait || work->Out() >= work->MostOut())) {
            std::string_view bytes = batch->entryBytes;
            for (const NoteBatch::Made& made : batch->entries) {
                relay.Add(PackageEntry{bytes.substr(made.lesson, made.a - made.lesson),
                                       bytes.substr(made.a, made.b - made.a),
                                       bytes.substr(made.b, made.end - made.b), made.score,
                                       made.note});
            }
            skipped.insert(skipped.end(), batch->skipped.begin(), batch->skipped.end());
            // Comes after the last use of the batch, whose bytes the entries above point into.
            work->Taken();
            if (!wait && work->Out() < work->MostOut())
                break;
        }
    };
    size_t seen = 0;
    bool alone = false; // no thread to render on: every note is rendered here
    bool read = collection_->ForEachNote(
        [&](const PackageNote& note) {
            // The first 1024 notes go to maker; the 1025th decides, once, whether threads are
            // started, and is itself the first of a batch. The earlier entries are in the relay by
            // then, so order is kept.
            if (work == nullptr && !alone && ++seen > BatchNotes) {
                int cores = platform::UsableProcessors();
                // Two processors are left out and at most eight threads used: 2 cores give none, 4
                // give two, 16 give eight.
                size_t threads = cores > 2 ? std::min<size_t>(size_t(cores - 2), 8) : 0;
                alone = threads == 0;
                if (!alone)
                    work = std::make_unique<OrderedWork<NoteBatch>>(threads, render);
            }
            if (work == nullptr) {
                maker.Add(note);
                return;
            }
            NoteBatch& batch = work->Filling();
            NoteBatch::Note copy{note.id, note.typeId, batch.bytes.size(), 0,
                                 0,       0,           batch.cards.size(), 0};
            batch.bytes += note.tags;
            // The fields follow the tags directly, so one offset is the end of the former and the
            // start of the latter.
            copy.tagsEnd = copy.fields = batch.bytes.size();
            batch.bytes += note.fields;
            copy.fieldsEnd = batch.bytes.size();
            batch.cards.insert(batch.cards.end(), note.cards.begin(), note.cards.end());
            copy.cardsEnd = batch.cards.size();
            batch.notes.push_back(copy);
            if (batch.notes.size() >= BatchNotes) {
                work->Hand();
                takeDone(false);
            }
        },
        problem);
    if (work != nullptr) {
        // The last batch is seldom full and has not been handed over yet; it is empty when the
        // notes ended exactly on a batch.
        if (!work->Filling().notes.empty())
            work->Hand();
        takeDone(true);
    }
    // Only after the last batch has been added. This also runs when the scan failed, so take gets
    // the entries of the notes read before the damage, and the result still says false.
    relay.Finish();
    return read;
}
