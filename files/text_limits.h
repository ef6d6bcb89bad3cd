#pragma once
// Texts that a course file cannot store: a file may hold longer ones than the writer can
// write (its 16-bit record sizes then do not add up), and a course holding them could never
// be saved again.

class Course;

// Cuts every lesson name and every entry's pair of texts that is longer than a course file
// stores to the longest that it stores (a pair keeps at least half the room for each side, and
// no cut splits a surrogate pair). True when anything was cut.
bool CutTextsToFileLimits(Course& course);
