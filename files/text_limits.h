#pragma once
// Texts that a course file cannot store: a file may hold longer ones than the writer can
// write (its 16-bit record sizes then do not add up), and a course holding them could never
// be saved again. The reader cuts them as it makes them, so opening walks no text twice.

struct Entry;

// Cuts a lesson name longer than a course file stores to the longest that it stores (no cut
// splits a surrogate pair). True when it was cut.
bool CutLessonNameToFileLimit(char16_t* name);
// Cuts an entry's pair of texts that is longer than a course file stores to the longest that
// it stores (a pair keeps at least half the room for each side). True when it was cut.
bool CutEntryTextsToFileLimits(Entry& entry);
