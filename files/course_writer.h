#pragma once
// Writes a course as course-file records to an open file, through one large buffer.

#include "files/record_output.h"
#include "model/course.h"

#include <cstdint>
#include <vector>

// Writes every record of the course. TooLong: a lesson name or an entry's texts do not fit
// the format's 16-bit sizes; what was written so far is then of no use.
WriteResult WriteCourseFile(const Course& course, platform::FileHandle file);
// The same records appended to bytes in memory.
WriteResult WriteCourseBytes(const Course& course, std::vector<uint8_t>& bytes);
