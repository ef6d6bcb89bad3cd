/*
 * Takes imported entries either straight into a new course file or into the Course in memory.
 * While streaming_ holds, the lessons' parts go out in the course's order, each with the entries
 * it held, and new entries follow at the end of the last part without entering the Course. An
 * entry for an earlier part makes TakeBack read the file back into the Course, where later entries
 * are then kept. A failed write is remembered in failed_, and Save, which must come last, then
 * returns false.
 */
#include "tools/vkc/import_target.h"

#include <cstring>
#include <string>

#include "files/course_records.h"
#include "files/record_output.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"

namespace {

// length leaves out the closing zero, which is added here: 3 units take 8 bytes. Null when the
// heap gives no room.
char16_t* HeapText(const char16_t* units, size_t length) {
    auto* text = static_cast<char16_t*>(StringHeap::Alloc((length + 1) * sizeof(char16_t)));
    if (text != nullptr) {
        std::memcpy(text, units, length * sizeof(char16_t));
        text[length] = 0;
    }
    return text;
}

// Takes the imported entries of a partly written file back into the course: in each lesson's
// part, the entries after those the lesson already holds.
class TakeBackSink final : public CourseRecordSink {
public:
    explicit TakeBackSink(Course& course) : course_(course) {}

    // Parts are matched to lessons by position, not by name; WriteLessonsBefore writes them in the
    // course's order without gaps.
    bool OnLesson(const StoredText&) override {
        ++lesson_;
        if (lesson_ >= course_.LessonCount())
            return false;
        seen_ = 0;
        held_ = course_.LessonAt(lesson_)->EntryCount();
        return true;
    }
    bool OnEntry(const StoredText& a, const StoredText& b, int32_t score) override {
        // With 5 entries held and 8 in the part, the first 5 are passed over and the last 3 taken.
        if (seen_++ < held_)
            return true;
        std::unique_ptr<Entry> entry = NewStoredEntry(a, b, score);
        // The entry stays out of taken_, so TakeBack finds the count short and reports failure.
        if (entry == nullptr)
            return false;
        course_.LessonAt(lesson_)->AddEntry(entry.release());
        ++taken_;
        return true;
    }
    void OnCurrentLesson(int32_t) override {}
    void OnDirection(int32_t) override {}

    int64_t Taken() const { return taken_; }

private:
    Course& course_;
    int32_t lesson_ = -1;
    int32_t seen_ = 0;
    int32_t held_ = 0;
    int64_t taken_ = 0;
};

} // namespace

ImportTarget::ImportTarget(Course& course, const char16_t* path) : course_(course), path_(path) {}

ImportTarget::~ImportTarget() = default; // an unsaved temporary file goes with file_

void ImportTarget::Add(int32_t lesson, std::u16string_view a, std::u16string_view b,
                       int32_t score) {
    if (recordBytes_ > 0)
        PutRecords();
    // With 3 parts begun, lesson 2 can still grow and lesson 4 first gets parts 3 and 4 written,
    // but lesson 1 is closed, so all goes back into memory.
    if (streaming_ && lesson < lessonsWritten_ - 1 && !TakeBack())
        failed_ = true;
    if (!streaming_) {
        Keep(lesson, a, b, score);
        return;
    }
    if (failed_ || (out_ == nullptr && !Begin()) || !WriteLessonsBefore(lesson + 1) ||
        PutEntryRecord(*out_, a.data(), a.size(), b.data(), b.size(), score) !=
            WriteResult::Written) {
        failed_ = true;
        return;
    }
    ++entriesWritten_;
}

EntryInPlace* ImportTarget::Place(size_t mostA, size_t mostB) {
    if (recordBytes_ > 0)
        PutRecords();
    if (!streaming_ || failed_ || out_ == nullptr || !place_.Begin(*out_, mostA, mostB))
        return nullptr;
    return &place_;
}

void ImportTarget::AddPlaced(int32_t lesson, size_t lengthA, size_t lengthB, int32_t score) {
    if (streaming_ && !failed_ && lesson == lessonsWritten_ - 1) {
        place_.Finish(lengthA, lengthB, score);
        ++entriesWritten_;
        return;
    }
    // Another lesson's part comes first (or the course is taken back into memory): the texts
    // leave the room that the next records go into.
    std::u16string a(place_.TextA(), lengthA);
    std::u16string b(place_.TextB(lengthA), lengthB);
    Add(lesson, a, b, score);
}

void ImportTarget::AddRecord(int32_t lesson, const uint8_t* record, size_t size,
                             std::u16string_view a, std::u16string_view b, int32_t score) {
    if (streaming_ && !failed_ && lesson == lessonsWritten_ - 1) {
        // Records that lie end to end are put out as one run: after 40 bytes from p, a record at p
        // + 40 extends the run, and one elsewhere puts it out and starts another. Nothing is
        // copied here, so the bytes must stay in place until PutRecords.
        if (records_ + recordBytes_ != record) {
            PutRecords();
            records_ = record;
        }
        recordBytes_ += size;
        ++entriesWritten_;
        return;
    }
    Add(lesson, a, b, score);
}

uint64_t ImportTarget::PutRecords() {
    if (recordBytes_ > 0 && !out_->AppendInPlace(records_, recordBytes_))
        failed_ = true;
    records_ = nullptr;
    recordBytes_ = 0;
    return out_ != nullptr ? out_->Mark() : 0;
}

void ImportTarget::WriteInBackground() {
    // Kept for Begin, in case the file is not begun yet.
    background_ = true;
    if (out_ != nullptr) {
        PutRecords();
        out_->WriteInBackground();
    }
}

void ImportTarget::SetTextB(int32_t lesson, int32_t entry, std::u16string_view b) {
    // Only entries in the Course can be reached, so streamed ones need HoldInMemory first. b must
    // not point into the old text, which is freed before the copy.
    Entry* changed = course_.LessonAt(lesson)->EntryAt(entry);
    FreeString(changed->textB);
    changed->textB = HeapText(b.data(), b.size());
}

bool ImportTarget::HoldInMemory() {
    if (streaming_ && !TakeBack())
        failed_ = true;
    return !failed_;
}

bool ImportTarget::Save() {
    PutRecords();
    if (failed_)
        return false;
    if (!streaming_)
        return course_.Write(path_);
    // Lessons that got no new entry still need their parts, before the closing records.
    if ((out_ == nullptr && !Begin()) || !WriteLessonsBefore(course_.LessonCount()) ||
        !PutClosingRecords(*out_, course_.currentLesson, course_.direction) || !out_->Flush())
        return false;
    out_.reset();
    return file_.Commit();
}

bool ImportTarget::Begin() {
    if (!file_.Begin(path_))
        return false;
    out_ = std::make_unique<RecordOutput>(file_.Handle());
    if (background_)
        out_->WriteInBackground();
    return PutHeaderRecord(*out_);
}

// Writes the parts of the lessons up to end that are not begun yet, each with the entries it
// held.
bool ImportTarget::WriteLessonsBefore(int32_t end) {
    for (; lessonsWritten_ < end; ++lessonsWritten_) {
        const Lesson* lesson = course_.LessonAt(lessonsWritten_);
        if (PutLessonSection(*out_, *lesson) != WriteResult::Written)
            return false;
    }
    return true;
}

bool ImportTarget::TakeBack() {
    PutRecords();
    streaming_ = false;
    if (out_ == nullptr)
        return true; // nothing written yet
    bool flushed = out_->Flush();
    out_.reset();
    TakeBackSink sink(course_);
    bool ok = flushed && platform::RewindFile(file_.Handle());
    if (ok) {
        // The file has no end record yet, so the read ends as failed after its last record.
        ReadCourseRecords(sink, file_.Handle());
        // The read ends as failed in any case, so only the count shows whether every streamed
        // entry came back.
        ok = sink.Taken() == entriesWritten_;
    }
    file_.Abandon();
    return ok;
}

void ImportTarget::Keep(int32_t lesson, std::u16string_view a, std::u16string_view b,
                        int32_t score) {
    // The texts are copied, so the views need to last only for this call.
    auto* entry = new Entry();
    entry->textA = HeapText(a.data(), a.size());
    entry->textB = HeapText(b.data(), b.size());
    entry->SetScore(score);
    course_.LessonAt(lesson)->AddEntry(entry);
}
