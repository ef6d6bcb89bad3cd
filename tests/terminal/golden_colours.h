#pragma once
// Whole-screen colour checks against golden texts, so that a control drawn in the wrong colour
// on any cell is caught.
//
// A colour golden is tests/e2e/golden/<name>.colours.txt: first the looks the screen shows, one
// a line as a letter and its look ("a fg=16 bg=189", "b fg=231 bg=18 bold"; 256-colour numbers,
// #rrggbb for direct colours, "default" for the terminal's own), lettered in the order they first
// appear; then an empty line; then the screen's rows, each cell as its look's letter. What the
// cells hold is the text golden's concern; a text of any length in the same look leaves the
// colour golden as it is.
//
// To regenerate: run the test with VARNOK_UPDATE_GOLDEN=1 (each check waits until the screen
// stops changing and writes it).

#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <string>

// The colour golden's text for a pane captured with its escapes (capture-pane -p -e -N).
std::string ColourGoldenText(const std::string& captured);
// Waits until the screen's colours match the colour golden called name; on a timeout the
// expected and the actual map.
testing::AssertionResult ColoursAreGolden(const TmuxSession& tmux, const std::string& name);
