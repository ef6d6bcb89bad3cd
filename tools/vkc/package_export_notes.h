#pragma once
// What an exported package holds, made from a course whatever writes the database: a note and
// its card for each entry (its deck, guid, fields, checksum and the card state that stands for
// its score), then the collection's row: the note type, the decks (one a lesson) and their
// options.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "files/course_records.h"
#include "tools/vkc/ordered_work.h"

// The card of a note: new, or a review card of an interval that gives back the score.
struct ExportCardState {
    int64_t type = 0, queue = 0, due = 0, interval = 0, factor = 0, reps = 0;
};

// The card of the note at position (from 1 on, in the order of the notes) of an entry of score.
ExportCardState ExportStateFor(int32_t score, int64_t position);

// One note; the texts hold while the note is shaped or taken.
struct ExportNote {
    int64_t id = 0; // the card's too
    int64_t deck = 0;
    int64_t checksum = 0;
    int32_t score = 0;
    ExportCardState state;
    std::string_view guid, tags, fields, sortText;
};

// The collection's row.
struct ExportCollection {
    int64_t created = 0;  // the day the collection starts, in seconds
    int64_t modified = 0; // now, in milliseconds
    std::string conf, models, decks;
    std::string_view deckOptions;
};

// What a taker made of a whole batch of shaped notes on the thread that made them (the pages of
// their rows, say), to be taken in order with the batch.
struct SealedPart {
    std::string bytes;
    std::vector<int64_t> keys;
    uint32_t check = 0;
};
struct SealedNotes {
    SealedPart parts[2];
    std::string extra; // anything else the taker keeps of the batch's notes
    bool ok = false;
};

// The notes of a course's lessons and entries. The texts of each note are made on a few threads
// side by side (the UTF-8, the fields, the checksum, and whatever shape its taker gives it
// there), and the notes are taken in order, on a thread of their own while the entries are
// added (on the thread that adds them for a small course).
class ExportNotes {
public:
    // On the threads that make notes: the bytes the taker wants of a note, appended to out.
    using Shape = std::function<bool(const ExportNote& note, std::string& out)>;
    // On the threads that make notes, once a batch of notes is shaped: the notes and their shapes.
    using Seal = std::function<void(const std::vector<ExportNote>& notes,
                                    const std::vector<std::string_view>& shaped, SealedNotes& out)>;
    // In order, with what shape made of the note, for each note of a batch that has no sealed
    // form; false refuses it and every note after it.
    using Take = std::function<bool(const ExportNote& note, std::string_view shaped)>;
    // In order, a batch's sealed form instead of its notes; may take its storage.
    using TakeSealed = std::function<bool(SealedNotes& sealed)>;

    ExportNotes();
    ~ExportNotes();
    ExportNotes(const ExportNotes&) = delete;
    ExportNotes& operator=(const ExportNotes&) = delete;

    // The taker of the notes to come; the notes start again from the first lesson, with the same
    // time stamp, ids and guids.
    void Restart(Take take, Shape shape = {}, Seal seal = {}, TakeSealed takeSealed = {});
    void AddLesson(std::u16string_view name);
    void AddEntry(std::u16string_view a, std::u16string_view b, int32_t score);
    // The same for texts as a course file stores them; texts end at a NUL.
    void AddEntry(const StoredText& a, const StoredText& b, int32_t score);
    // Takes the notes still being made; false when the taker refused one.
    bool Finish();

    // The time every note and deck is stamped with, in seconds.
    int64_t Now() const { return now_; }
    int64_t ModelId() const { return now_ * 1000; }
    // The collection's row, once the notes have been made.
    ExportCollection Collection() const;

private:
    struct Batch;
    struct Guids;
    struct BatchItem;
    void Add(BatchItem& item, int32_t score);
    void Make(Batch& batch) const;
    ExportNote NoteOf(const Batch& batch, size_t item) const;
    bool TakeOldest(bool wait);
    void TakeBatch(Batch& batch);
    static void* TakeAll(void* self);
    void StopTaking();

    Take take_;
    Shape shape_;
    Seal seal_;
    TakeSealed takeSealed_;
    int64_t now_;
    int64_t lessons_ = 0;
    int64_t noteId_ = 0;
    int64_t positions_ = 0;
    int64_t modelDeck_ = 1;
    int64_t deck_ = 0; // the lesson's
    bool defaultTaken_ = false;
    std::atomic<bool> refused_ = false; // by the thread that takes the notes
    bool threaded_ = false;
    bool taking_ = false; // a thread of its own takes the notes
    pthread_t taker_{};
    // Each lesson's deck, where the notes being made find it.
    struct Deck {
        int64_t id;
        std::string name;
    };
    std::deque<Deck> decks_;
    std::unordered_set<std::string> foldedNames_;
    std::string decksJson_;
    std::unique_ptr<Guids> guids_;
    std::unique_ptr<OrderedWork<Batch>> work_;
    std::string reshaped_; // for a note whose guid was taken before it
};

// The records of a course file given to the notes as the program reads a course: texts end at a
// NUL and are cut to what a course file holds.
class ExportRecordSink final : public CourseRecordSink {
public:
    explicit ExportRecordSink(ExportNotes& notes) : notes_(notes) {}

    bool OnLesson(const StoredText& name) override;
    bool OnEntry(const StoredText& a, const StoredText& b, int32_t score) override;
    void OnCurrentLesson(int32_t) override {}
    void OnDirection(int32_t) override {}

private:
    ExportNotes& notes_;
    std::u16string name_;
};
