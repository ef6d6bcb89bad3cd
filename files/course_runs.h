#pragma once
// A course file's records cut into runs of whole records as its bytes arrive, so that the runs
// can be passed on elsewhere (on other threads) while the file is still being read. The cuts
// are checked as ReadCourseRecords checks records: the runs hold the records it would pass on,
// and the read ends where and how it would end.

#include "files/course_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest record the file can hold: an entry of two texts of 65535 units.
constexpr size_t LargestRecordBytes = 4 + 2 * (2 + 65536 * 2) + 4;

// The records of a chunk of the file followed from a guessed start, on another thread before the
// chunk's true start is known: where each starts, until one that starts at limit or later, is
// not held whole or is the end record. Where the true records meet one of these, the rest are
// the same, and the cutter takes them from here without looking at them again.
struct RecordTrail {
    std::vector<uint32_t> starts; // ascending
    std::vector<uint32_t> marks;  // the starts of lesson, current lesson and direction records
    size_t stop = 0;              // where the trail ends: the start of the record after the last
};
// Follows the records of bytes[0, size) that start before limit.
void FollowRecords(const uint8_t* bytes, size_t limit, size_t size, RecordTrail& trail);

class RecordCutter {
public:
    enum class Cut {
        More,   // the bytes after the run start a record that continues in the bytes to come
        Loaded, // the end record came
        Failed, // not a course file, or cut off, or damaged: the read ends after the run
    };
    struct Run {
        size_t begin = 0;
        size_t end = 0;
    };

    // Cuts the whole records that start in bytes[from, limit) and end within size: bytes[from]
    // is where the records cut before end (the file's first byte at first), and atEnd says
    // that no bytes follow size. Stops with More at the first record that starts at limit or
    // later or that is not held whole; Wanted() then says how many bytes from the run's end
    // on are known to be needed (at least 4). The current lesson and direction records go to
    // sink as they come; the lesson and entry records are left to PassRun. ReadAhead bytes
    // after size must be readable when the bytes of the run are passed on.
    // A trail of the same bytes, when given, saves following its records again.
    Run Take(CourseRecordSink& sink, const uint8_t* bytes, size_t from, size_t limit, size_t size,
             bool atEnd, Cut& cut, const RecordTrail* trail = nullptr);
    size_t Wanted() const { return wanted_; }

    // Whether a lesson came before the bytes to come (entries before any lesson are passed
    // over), and its name, units with ReadAhead readable bytes behind them; valid until the
    // next Take.
    bool HaveLesson() const { return haveLesson_; }
    StoredText Lesson() const { return {lesson_.data(), lessonLength_}; }

private:
    bool headerTaken_ = false;
    size_t wanted_ = 0;
    bool haveLesson_ = false;
    std::vector<uint8_t> lesson_;
    size_t lessonLength_ = 0;
};

// Passes the lesson and entry records of a run that Take cut on to sink, in file order;
// haveLesson says whether a lesson came before the run. The sink's answers are not looked at:
// a sink that writes the records out keeps none.
void PassRun(CourseRecordSink& sink, const uint8_t* bytes, size_t size, bool haveLesson);
