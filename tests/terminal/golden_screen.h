#pragma once
// Whole-screen checks against golden texts, so that a fault on any row is caught.
//
// A golden is tests/e2e/golden/<name>.txt: the captured pane's rows, one a line, trailing spaces
// trimmed. In a golden row a run of '¤' stands for any text, also of another length or empty (the
// parts that differ from run to run: a file's date, an entry drawn at random); elsewhere the row
// must be the same character for character. The mask is a sign no screen of the program shows, so
// that a real '?' is still compared.
//
// To regenerate: run the test with VARNOK_UPDATE_GOLDEN=1. Each check then waits until the screen
// stops changing and writes it; a golden row that still matches keeps its masks, a changed row is
// written as captured and must be masked again by hand where it varies.

#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Whether the rows match the golden rows (same count, each row matched with its masks).
bool ScreenMatches(const std::vector<std::string>& golden, const std::vector<std::string>& rows);
// Rows that differ, each as its number (from 0) with the expected and the actual text.
std::string ScreenDiff(const std::vector<std::string>& golden,
                       const std::vector<std::string>& rows);
// Waits until the screen matches the golden called name; on a timeout the row-by-row diff.
testing::AssertionResult ScreenIsGolden(const TmuxSession& tmux, const std::string& name);
