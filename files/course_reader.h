#pragma once
// Reads course records into an emptied course, from a file or from bytes in memory. The
// reader stays inside its buffers on any input: every text it makes is terminated, and a
// record cut short by the end of the input ends the read as Failed.

#include "model/course.h"

#include <cstddef>
#include <cstdint>

// Reads from the open file; the caller opens and closes it. With textsCut, texts longer than a
// file stores are cut as they are read, and *textsCut tells whether any was.
ReadResult ReadCourseFile(Course& course, platform::FileHandle file, bool* textsCut);
ReadResult ReadCourseBytes(Course& course, const uint8_t* bytes, size_t size);
