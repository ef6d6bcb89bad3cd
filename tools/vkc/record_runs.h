#pragma once
// A course file's records written out on several threads: the calling thread reads the file
// and cuts it into runs of whole records, other threads make each run's lines in a buffer of
// its own, and the buffers go out in file order. A file that fits one run is done on the
// calling thread alone, with no thread started.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/course_records.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/out_buffer.h"

// Writes the lessons and entries of runs to the buffer it was made for, on whichever thread
// takes the run.
class RunWriter : public CourseRecordSink {
public:
    // Before each run: the lesson that the run's first entries belong to, null when none came
    // before (its units are valid during the call only).
    virtual void Resume(const StoredText* lesson) = 0;
    void OnCurrentLesson(int32_t) override {}
    void OnDirection(int32_t) override {}
};
using RunWriterMaker = std::function<std::unique_ptr<RunWriter>(OutBuffer& out)>;

struct RunSplit {
    // Small enough to stay in the second-level cache between the read and the cut; it also
    // holds the largest record whole, so that each run has one at least.
    size_t chunkBytes = size_t{512} << 10;
    // Threads that make lines besides the calling one; 0: as many as the processors allow.
    unsigned threads = 0;
};

// Reads the file as LoadCourseRecords does, with the same checks and reasons: the lessons and
// entries go out through writers made by make, to out in file order; the current lesson and
// direction go to main on the calling thread. What the runs before a failure hold is written.
LoadOutcome WriteCourseRuns(std::string_view file, std::string& reason, CourseRecordSink& main,
                            const RunWriterMaker& make, OutBuffer& out, const RunSplit& split = {});
