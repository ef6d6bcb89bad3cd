#pragma once
// Where `vkc import` puts its entries, and the saving of the course with them.
//
// While the entries come in lesson order (each for the lesson of the one before or for a later
// one), the new file is written as they arrive: each lesson's part once, its record and the
// entries it had, then those imported into it. No entry is then kept in memory, however many
// there are. An entry for a lesson whose part is already written turns the import over to the
// course in memory: the entries written so far are read back into it, and the whole course is
// saved at the end. Either way the old file is replaced only when all is on the storage.

#include <cstdint>
#include <memory>
#include <string_view>

#include "files/record_output.h"
#include "platform/system/atomic_file.h"

class Course;

class ImportTarget {
public:
    // course holds what the file held (or nothing, for a new file); path is the file.
    ImportTarget(Course& course, const char16_t* path);
    ~ImportTarget();
    ImportTarget(const ImportTarget&) = delete;
    ImportTarget& operator=(const ImportTarget&) = delete;

    // Keeps the entries in the course from the start, for an import that changes entries the
    // course held; call before Add.
    void KeepInMemory() { streaming_ = false; }
    // Has the file written from a thread of its own from now on
    // (RecordOutput::WriteInBackground).
    void WriteInBackground();
    // Turns the import over to the course in memory now (the entries written so far are read
    // back), for changes to entries it added; false when that failed.
    bool HoldInMemory();
    // Sets the B of the entry at index entry of the lesson at index lesson (in memory only).
    void SetTextB(int32_t lesson, int32_t entry, std::u16string_view b);
    // Appends an entry to the lesson at index lesson of the course; the texts fit the format.
    void Add(int32_t lesson, std::u16string_view a, std::u16string_view b, int32_t score);
    // Where the next entry's texts (of at most mostA and mostB units) may be decoded straight
    // into its record: while the file is being written. Null otherwise, or when they might not
    // fit one record. Nothing but AddPlaced may follow.
    EntryInPlace* Place(size_t mostA, size_t mostB);
    // Add for the texts decoded at the place given by Place.
    void AddPlaced(int32_t lesson, size_t lengthA, size_t lengthB, int32_t score);
    // Add for an entry whose record (size bytes, texts a and b within it) is made already.
    // Records that follow one another are put into the file together, by PutRecords at the
    // latest; the records must stay where they are until then, and where they are written
    // from (RecordOutput::AppendInPlace) until Written(the mark PutRecords gives).
    void AddRecord(int32_t lesson, const uint8_t* record, size_t size, std::u16string_view a,
                   std::u16string_view b, int32_t score);
    uint64_t PutRecords();
    // Whether the records put up to mark are written; waits for it when wait is set.
    bool Written(uint64_t mark, bool wait) { return out_ == nullptr || out_->Written(mark, wait); }
    // Writes the rest of the course and replaces the file with it; false when it cannot be
    // saved (the old file is then as it was). Without a call the file is left alone.
    bool Save();

private:
    bool Begin();
    bool WriteLessonsBefore(int32_t end);
    bool TakeBack();
    void Keep(int32_t lesson, std::u16string_view a, std::u16string_view b, int32_t score);

    Course& course_;
    const char16_t* path_;
    platform::AtomicFile file_;
    std::unique_ptr<RecordOutput> out_;
    EntryInPlace place_;
    bool streaming_ = true;
    bool background_ = false;
    bool failed_ = false;
    int32_t lessonsWritten_ = 0;       // lessons whose part is begun; the last may still grow
    int64_t entriesWritten_ = 0;       // imported entries in the file
    const uint8_t* records_ = nullptr; // the records of AddRecord not yet put
    size_t recordBytes_ = 0;
};
