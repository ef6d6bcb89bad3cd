#pragma once
// A course file's records written out on several threads: other threads read the file in
// chunks side by side, cut each into the run of whole records that start in it (in file order)
// and make the run's lines in a buffer of its own; the calling thread writes the buffers out in
// file order. A small file is done on the calling thread alone, with no thread started.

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
    // False for a writer that writes nothing (a read that only checks the file): its runs
    // are not gone through again.
    virtual bool Writes() const { return true; }
    void OnCurrentLesson(int32_t) override {}
    void OnDirection(int32_t) override {}
};
using RunWriterMaker = std::function<std::unique_ptr<RunWriter>(OutBuffer& out)>;

struct RunSplit {
    // Bytes of the file a run is cut from (its last record may go on past them). Large enough
    // that handing runs on costs little, small enough to stay in a thread's second-level cache
    // and to keep the memory of the runs under way a few megabytes.
    size_t chunkBytes = size_t{128} << 10;
    // Files up to this size are read on the calling thread alone: starting threads and giving
    // them new memory costs more than they save on a course of fewer than about 100,000
    // entries.
    size_t aloneBytes = size_t{8} << 20;
    // Threads that read and make lines besides the calling one; 0: none, the calling thread
    // does all; -1: as many as help, up to the processors this process may use.
    int threads = -1;
};

// Reads the file as LoadCourseRecords does, with the same checks and reasons: the lessons and
// entries go out through writers made by make, to out in file order; the current lesson and
// direction go to main in file order, from one thread at a time (not always the calling one),
// all of them before this returns. What the runs before a failure hold is written.
LoadOutcome WriteCourseRuns(std::string_view file, std::string& reason, CourseRecordSink& main,
                            const RunWriterMaker& make, OutBuffer& out, const RunSplit& split = {});
