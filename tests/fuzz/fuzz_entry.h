#pragma once
// The course reader's fuzz entry: reads any bytes as a course file and checks that what was
// read survives a write and a second read unchanged and that no text is left in the heap.
// Aborts with a message on stderr when a check fails.
//
// The libFuzzer build is the VARNOK_FUZZ option (clang only); scripts/fuzz configures it in
// build-fuzz, builds course_reader_fuzz and runs it. The suite's reader_mutation_test feeds
// the same entry with damaged files in the ordinary build.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
