#include "tools/vkc/package_export_notes.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unordered_set>
#include <utility>

#include "files/course_format.h"
#include "files/text_limits.h"
#include "model/entry.h"
#include "platform/system/processors.h"
#include "platform/system/utf.h"
#include "tools/vkc/package_entries.h"
#include "tools/vkc/package_sha1.h"
#include "tools/vkc/package_text.h"

namespace {

constexpr std::string_view NoteCss =
    ".card { font-family: arial; font-size: 20px; text-align: center; color: black; "
    "background-color: white; }";

constexpr std::string_view DeckOptions =
    R"({"1": {"id": 1, "name": "Default", "mod": 0, "usn": 0, "maxTaken": 60, "autoplay": true, )"
    R"("timer": 0, "replayq": true, "dyn": false, "new": {"delays": [1, 10], "ints": [1, 4, 7], )"
    R"("initialFactor": 2500, "separate": true, "order": 1, "perDay": 20, "bury": true}, )"
    R"("rev": {"perDay": 200, "ease4": 1.3, "fuzz": 0.05, "minSpace": 1, "ivlFct": 1, )"
    R"("maxIvl": 36500, "bury": true, "hardFactor": 1.2}, "lapse": {"delays": [10], )"
    R"("mult": 0, "minInt": 1, "leechFails": 8, "leechAction": 0}}})";

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (uint8_t(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(uint8_t(c)));
            out.append(escape);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

std::string DeckJson(int64_t id, std::string_view name, int64_t now) {
    std::string out = "{\"id\": " + std::to_string(id) + ", \"name\": ";
    AppendJsonString(out, name);
    out += ", \"mod\": " + std::to_string(now) +
           ", \"usn\": 0, \"lrnToday\": [0, 0], \"revToday\": [0, 0], \"newToday\": [0, 0], "
           "\"timeToday\": [0, 0], \"collapsed\": false, \"browserCollapsed\": false, "
           "\"desc\": \"\", \"dyn\": 0, \"conf\": 1, \"extendNew\": 10, \"extendRev\": 50}";
    return out;
}

std::string ModelJson(int64_t id, int64_t deck, int64_t now) {
    std::string out =
        "{\"" + std::to_string(id) + "\": {\"id\": " + std::to_string(id) + ", \"name\": ";
    AppendJsonString(out, ExportNoteTypeName);
    out += ", \"type\": 0, \"mod\": " + std::to_string(now) +
           ", \"usn\": 0, \"sortf\": 0, \"did\": " + std::to_string(deck) +
           ", \"tmpls\": [{\"name\": \"Card 1\", \"ord\": 0, \"qfmt\": \"{{Front}}\", "
           "\"afmt\": \"{{FrontSide}}\\n\\n<hr id=answer>\\n\\n{{Back}}\", \"did\": null, "
           "\"bqfmt\": \"\", \"bafmt\": \"\"}], \"flds\": [";
    const char* names[] = {"Front", "Back"};
    for (int i = 0; i < 2; ++i) {
        out += std::string(i > 0 ? ", " : "") + "{\"name\": \"" + names[i] +
               "\", \"ord\": " + std::to_string(i) +
               ", \"sticky\": false, \"rtl\": false, \"font\": \"Arial\", \"size\": 20, "
               "\"media\": []}";
    }
    out += "], \"css\": ";
    AppendJsonString(out, NoteCss);
    out += ", \"latexPre\": ";
    AppendJsonString(out, "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                          "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n"
                          "\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n"
                          "\\begin{document}\n");
    out += ", \"latexPost\": \"\\\\end{document}\", \"tags\": [], \"vers\": [], "
           "\"req\": [[0, \"any\", [0]]]}}";
    return out;
}

// A note's guid: from its lesson and texts, so that exporting the course again gives the same
// notes the same guids (a reader then updates them instead of adding copies). Notes of the same
// lesson and texts take the values after it in turn (see ExportNotes::Guids).
uint64_t GuidValue(std::string_view lesson, std::string_view a, std::string_view b) {
    uint64_t value = 0xCBF29CE484222325; // FNV-1a
    for (std::string_view part : {lesson, std::string_view("\x1F"), a, std::string_view("\x1F"), b})
        for (char c : part)
            value = (value ^ uint8_t(c)) * 0x100000001B3;
    return value;
}

uint64_t NextGuidValue(uint64_t value) {
    return value * 0x100000001B3 + 1;
}

void AppendGuid(uint64_t value, std::string& out) {
    constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123"
                                         "456789!#$%&()*+,-./:;<=>?@[]^_`{|}~";
    for (; value != 0; value /= Letters.size())
        out.push_back(Letters[value % Letters.size()]);
}

// Notes are made this many at a time: enough to keep a thread busy for a while, few enough to
// keep little in memory.
constexpr size_t BatchNotes = 2048;

// The checksum readers use to find duplicates: the first 32 bits of the SHA-1 of the first
// field's text.
int64_t FieldChecksum(std::string_view text) {
    uint8_t digest[20];
    Sha1(text, digest);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | digest[i];
    return value;
}

// Whether the card state gives the score back, so that no tag needs to keep it.
bool StateKeepsScore(int32_t score) {
    return score == 0 || score == 50 || score == 100;
}

// A deck name as readers compare them: ASCII letters in either case are the same.
std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return folded;
}

} // namespace

// The guids taken so far, in a table of open addressing: a note's is its value unless an
// earlier note has taken it.
struct ExportNotes::Guids {
    std::vector<uint64_t> slots = std::vector<uint64_t>(1024);
    size_t used = 0;
    bool zeroTaken = false; // 0 marks a free slot

    bool Insert(uint64_t value) {
        if (value == 0)
            return !std::exchange(zeroTaken, true);
        if ((used + 1) * 2 > slots.size())
            Grow();
        size_t mask = slots.size() - 1;
        for (size_t i = Slot(value, mask);; i = (i + 1) & mask) {
            if (slots[i] == value)
                return false;
            if (slots[i] == 0) {
                slots[i] = value;
                ++used;
                return true;
            }
        }
    }

private:
    static size_t Slot(uint64_t value, size_t mask) {
        return size_t((value * 0x9E3779B97F4A7C15) >> 20) & mask;
    }
    void Grow() {
        std::vector<uint64_t> old(slots.size() * 2);
        old.swap(slots);
        size_t mask = slots.size() - 1;
        for (uint64_t value : old) {
            if (value == 0)
                continue;
            size_t i = Slot(value, mask);
            while (slots[i] != 0)
                i = (i + 1) & mask;
            slots[i] = value;
        }
    }
};

// Entries waiting to become notes, and then the notes: their texts one after the other in bytes.
// An entry waiting to become a note, as the thread that reads the course puts it in its batch:
// small, since the threads that make the notes read it from another core.
struct ExportNotes::BatchItem {
    uint32_t a, aLength, b, bLength; // in units
    int32_t score;
    const Deck* deck;
};

// What a thread that makes notes made of an entry: its texts as places in its batch's bytes.
struct MadeNote {
    uint64_t guidValue;
    uint32_t checksum;
    uint32_t guid, tags, fields, sortText, shaped, end;
};

// Entries waiting to become notes, and then the notes: their texts one after the other in bytes.
struct ExportNotes::Batch {
    using Item = BatchItem;
    std::u16string units;
    std::vector<Item> items;
    int64_t firstId = 0, firstPosition = 0; // of the first item; the others follow
    std::vector<MadeNote> made;
    std::string bytes;
    bool shapeFailed = false;
    SealedNotes sealed;

    void Clear() {
        units.clear();
        items.clear();
        made.clear();
        bytes.clear();
        shapeFailed = false;
        sealed.ok = false;
    }
};

ExportNotes::ExportNotes() : now_(int64_t(std::time(nullptr))) {}

ExportNotes::~ExportNotes() {
    StopTaking();
}

void ExportNotes::StopTaking() {
    if (!taking_)
        return;
    work_->Close();
    ::pthread_join(taker_, nullptr);
    taking_ = false;
}

void* ExportNotes::TakeAll(void* self) {
    auto* notes = static_cast<ExportNotes*>(self);
    while (Batch* batch = notes->work_->NextDone()) {
        notes->TakeBatch(*batch);
        notes->work_->Taken();
    }
    return nullptr;
}

void ExportNotes::Restart(Take take, Shape shape, Seal seal, TakeSealed takeSealed) {
    StopTaking();
    work_.reset();
    take_ = std::move(take);
    shape_ = std::move(shape);
    seal_ = std::move(seal);
    takeSealed_ = std::move(takeSealed);
    lessons_ = 0;
    noteId_ = now_ * 1000 + 1000000; // past the ids of the note type and the decks
    positions_ = 0;
    modelDeck_ = 1; // the note type's: the first lesson's, else the default deck
    deck_ = 0;
    defaultTaken_ = false;
    refused_ = false;
    decksJson_.assign(1, '{');
    decks_.clear();
    foldedNames_.clear();
    guids_ = std::make_unique<Guids>();
    threaded_ = false;
    // The threads start with the first full batch: a small course takes none.
    work_ = std::make_unique<OrderedWork<Batch>>(0, [this](Batch& batch) { Make(batch); });
}

void ExportNotes::AddLesson(std::u16string_view lessonName) {
    int64_t l = lessons_++;
    // A deck's name is its place: levels split at "::", and no two decks share a name, which
    // readers compare without regard to case.
    std::string given = platform::ToUtf8(lessonName);
    std::string name = given;
    for (int64_t n = l + 1; name.empty() || !foldedNames_.insert(FoldedName(name)).second; ++n)
        name = given + " (" + std::to_string(n) + ")";
    // The default deck, which every collection has, is the lesson of that name.
    deck_ = FoldedName(name) == "default" && !defaultTaken_ ? 1 : now_ * 1000 + 1 + l;
    defaultTaken_ = defaultTaken_ || deck_ == 1;
    if (modelDeck_ == 1)
        modelDeck_ = deck_;
    decksJson_ += std::string(decksJson_.size() > 1 ? ", " : "") + "\"" + std::to_string(deck_) +
                  "\": " + DeckJson(deck_, name, now_);
    decks_.push_back({deck_, std::move(name)});
}

void ExportNotes::AddEntry(std::u16string_view a, std::u16string_view b, int32_t score) {
    if (refused_)
        return;
    Batch& batch = work_->Filling();
    Batch::Item item{};
    item.a = batch.units.size();
    item.aLength = a.size();
    batch.units.append(a);
    item.b = batch.units.size();
    item.bLength = b.size();
    batch.units.append(b);
    Add(item, score);
}

void ExportNotes::AddEntry(const StoredText& a, const StoredText& b, int32_t score) {
    if (refused_)
        return;
    Batch& batch = work_->Filling();
    Batch::Item item{};
    // Each text up to its first NUL, as the program keeps it.
    auto put = [&](const StoredText& text, uint32_t& at, uint32_t& length) {
        at = uint32_t(batch.units.size());
        batch.units.resize(at + text.length + 1);
        text.CopyTo(batch.units.data() + at);
        length = uint32_t(std::char_traits<char16_t>::length(batch.units.data() + at));
        batch.units.resize(at + length);
    };
    put(a, item.a, item.aLength);
    put(b, item.b, item.bLength);
    Add(item, score);
}

void ExportNotes::Add(BatchItem& item, int32_t score) {
    Batch& batch = work_->Filling();
    item.score = score;
    item.deck = &decks_.back();
    ++noteId_;
    if (batch.items.empty()) {
        batch.firstId = noteId_;
        batch.firstPosition = positions_ + 1;
    }
    ++positions_;
    batch.items.push_back(item);
    if (batch.items.size() < BatchNotes)
        return;
    if (!threaded_) {
        // A full batch: from now on the notes are made side by side, and taken on a thread of
        // their own (or here, when it cannot be started).
        threaded_ = true;
        int cores = platform::UsableProcessors();
        // Beside the thread that reads and the one that takes: up to ten make notes (more gain
        // nothing on a machine of fifteen cores), one on a machine of two.
        size_t threads = cores > 2 ? std::min<size_t>(size_t(cores - 2), 10) : cores == 2 ? 1 : 0;
        auto work = std::make_unique<OrderedWork<Batch>>(threads, [this](Batch& b) { Make(b); });
        std::swap(batch, work->Filling());
        work_ = std::move(work);
        taking_ =
            threads > 0 && ::pthread_create(&taker_, nullptr, &ExportNotes::TakeAll, this) == 0;
    }
    work_->Hand(taking_);
    if (taking_)
        return;
    while (work_->Out() > 0)
        if (!TakeOldest(work_->Out() >= work_->MostOut()))
            break;
}

// On a thread that makes notes: each entry's texts made UTF-8 once, and the fields, the sort
// text, the guid and the checksum from them.
void ExportNotes::Make(Batch& batch) const {
    std::string plainA, plainB, shaped;
    batch.made.resize(batch.items.size());
    for (size_t i = 0; i < batch.items.size(); ++i) {
        const Batch::Item& item = batch.items[i];
        MadeNote& made = batch.made[i];
        std::u16string_view units(batch.units);
        plainA.clear();
        platform::AppendUtf8(plainA, units.substr(item.a, item.aLength));
        plainB.clear();
        platform::AppendUtf8(plainB, units.substr(item.b, item.bLength));
        std::string& bytes = batch.bytes;
        made.guidValue = GuidValue(item.deck->name, plainA, plainB);
        made.guid = uint32_t(bytes.size());
        AppendGuid(made.guidValue, bytes);
        made.tags = uint32_t(bytes.size());
        if (!StateKeepsScore(item.score))
            bytes.append(" ").append(ScoreTag).append(std::to_string(item.score)).append(" ");
        made.fields = uint32_t(bytes.size());
        AppendExportField(plainA, bytes);
        bytes.push_back('\x1F');
        AppendExportField(plainB, bytes);
        // Readers sort and find duplicates by the first field with its HTML taken out: the
        // <br> of a line break is gone there, and so is the field separator.
        made.sortText = uint32_t(bytes.size());
        for (char c : plainA)
            if (c != '\n' && c != '\x1F')
                bytes.push_back(c);
        made.shaped = uint32_t(bytes.size());
        made.checksum = uint32_t(FieldChecksum(std::string_view(bytes).substr(made.sortText)));
        shaped.clear();
        if (shape_ && !shape_(NoteOf(batch, i), shaped))
            batch.shapeFailed = true;
        bytes += shaped;
        made.end = uint32_t(bytes.size());
    }
    batch.sealed.ok = false;
    if (seal_ && !batch.shapeFailed) {
        std::vector<ExportNote> notes;
        std::vector<std::string_view> shapes;
        notes.reserve(batch.items.size());
        shapes.reserve(batch.items.size());
        for (size_t i = 0; i < batch.items.size(); ++i) {
            const MadeNote& made = batch.made[i];
            notes.push_back(NoteOf(batch, i));
            shapes.push_back(
                std::string_view(batch.bytes).substr(made.shaped, made.end - made.shaped));
        }
        seal_(notes, shapes, batch.sealed);
    }
}

ExportNote ExportNotes::NoteOf(const Batch& batch, size_t at) const {
    const Batch::Item& item = batch.items[at];
    const MadeNote& made = batch.made[at];
    std::string_view bytes = batch.bytes;
    return {batch.firstId + int64_t(at),
            item.deck->id,
            made.checksum,
            item.score,
            ExportStateFor(item.score, batch.firstPosition + int64_t(at)),
            bytes.substr(made.guid, made.tags - made.guid),
            bytes.substr(made.tags, made.fields - made.tags),
            bytes.substr(made.fields, made.sortText - made.fields),
            bytes.substr(made.sortText, made.shaped - made.sortText)};
}

// In order, on the thread that adds the entries: each note's guid made its own, and the note
// taken.
bool ExportNotes::TakeOldest(bool wait) {
    Batch* batch = work_->Oldest(wait);
    if (batch == nullptr)
        return false;
    TakeBatch(*batch);
    work_->Taken();
    return true;
}

void ExportNotes::TakeBatch(Batch& made) {
    Batch* batch = &made;
    refused_ = refused_ || batch->shapeFailed;
    // A note whose guid an earlier note has taken gets the next free one, and its shape again;
    // the batch's sealed form then no longer holds it.
    std::vector<std::pair<size_t, std::string>> retaken;
    for (size_t i = 0; i < batch->items.size() && !refused_; ++i) {
        uint64_t value = batch->made[i].guidValue;
        if (guids_->Insert(value))
            continue;
        do
            value = NextGuidValue(value);
        while (!guids_->Insert(value));
        std::string guid;
        AppendGuid(value, guid);
        retaken.emplace_back(i, std::move(guid));
    }
    if (batch->sealed.ok && retaken.empty() && takeSealed_) {
        refused_ = refused_ || !takeSealed_(batch->sealed);
        return;
    }
    size_t next = 0; // in retaken
    for (size_t i = 0; i < batch->items.size() && !refused_; ++i) {
        const MadeNote& made = batch->made[i];
        ExportNote note = NoteOf(*batch, i);
        std::string_view shaped =
            std::string_view(batch->bytes).substr(made.shaped, made.end - made.shaped);
        if (next < retaken.size() && retaken[next].first == i) {
            note.guid = retaken[next++].second;
            reshaped_.clear();
            if (shape_ && !shape_(note, reshaped_)) {
                refused_ = true;
                break;
            }
            shaped = reshaped_;
        }
        refused_ = !take_(note, shaped);
    }
}

bool ExportNotes::Finish() {
    if (!work_->Filling().items.empty())
        work_->Hand(taking_);
    if (taking_)
        StopTaking();
    while (TakeOldest(true)) {
    }
    return !refused_;
}

ExportCollection ExportNotes::Collection() const {
    ExportCollection collection;
    collection.created = now_ - now_ % 86400;
    collection.modified = now_ * 1000;
    collection.conf = "{\"nextPos\": " + std::to_string(positions_ + 1) +
                      ", \"estTimes\": true, \"activeDecks\": [1], \"sortType\": \"noteFld\", "
                      "\"timeLim\": 0, \"sortBackwards\": false, \"addToCur\": true, "
                      "\"curDeck\": 1, \"newBury\": true, \"newSpread\": 0, \"dueCounts\": "
                      "true, \"curModel\": \"" +
                      std::to_string(ModelId()) + "\", \"collapseTime\": 1200}";
    collection.models = ModelJson(ModelId(), modelDeck_, now_);
    collection.decks = decksJson_;
    if (!defaultTaken_) {
        collection.decks += std::string(decksJson_.size() > 1 ? ", " : "") +
                            "\"1\": " + DeckJson(1, "Default", now_);
    }
    collection.decks += "}";
    collection.deckOptions = DeckOptions;
    return collection;
}

ExportCardState ExportStateFor(int32_t score, int64_t position) {
    if (score <= 0)
        return {0, 0, position, 0, 0, 0};
    int64_t days = score >= 100 ? MatureDays : 1;
    return {2, 2, days, days, 2500, 1};
}

namespace {

// A stored text as the program keeps it: up to its first NUL.
std::u16string_view Copied(const StoredText& text, std::u16string& copy) {
    copy.resize(text.length + 1);
    text.CopyTo(copy.data());
    return std::u16string_view(copy.data());
}

} // namespace

bool ExportRecordSink::OnLesson(const StoredText& name) {
    Copied(name, name_);
    if (!LessonNameFits(name.length))
        CutLessonNameToFileLimit(name_.data());
    notes_.AddLesson(std::u16string_view(name_.data()));
    return true;
}

bool ExportRecordSink::OnEntry(const StoredText& a, const StoredText& b, int32_t score) {
    if (EntryTextsFit(a.length, b.length)) {
        notes_.AddEntry(a, b, score);
        return true;
    }
    // Cut as the program cuts them when it opens the course.
    std::unique_ptr<Entry> entry = NewStoredEntry(a, b, score);
    if (entry == nullptr)
        return false;
    CutEntryTextsToFileLimits(*entry);
    notes_.AddEntry(entry->textA != nullptr ? entry->textA : u"",
                    entry->textB != nullptr ? entry->textB : u"", score);
    return true;
}
