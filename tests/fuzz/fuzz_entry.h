#pragma once
// The course reader's fuzz entry: reads any bytes as a course file and checks that what was
// read survives a write and a second read unchanged and that no text is left in the heap.
// Aborts with a message on stderr when a check fails.
//
// A libFuzzer build needs nothing but this folder's course_reader_fuzz.cpp and the program,
// from the repository root:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I.
//       tests/fuzz/course_reader_fuzz.cpp model/*.cpp files/*.cpp resources/*.cpp
//       platform/system/*.cpp platform/commdlg/*.cpp -o course_reader_fuzz

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
