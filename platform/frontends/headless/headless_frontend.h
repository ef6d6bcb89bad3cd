#pragma once
// A front end for tests: a script of input events and steps, and the screen as text.
// Events are delivered in order; a step runs when the window system waits with no input left
// before it (after it has painted), so a test drives modal loops from inside; what a step
// queues comes next, before the rest of the script. When the script
// is used up, waiting ends the input (the loops see the quit message).

#include "platform/frontends/frontend.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class HeadlessFrontend : public Frontend {
public:
    void Queue(const InputEvent& event);
    void QueueKey(Key key, uint8_t modifiers = ModNone);
    void QueueChar(char32_t ch, uint8_t modifiers = ModNone);
    // Each character of the UTF-8 text as a typed character.
    void QueueText(std::string_view utf8);
    void QueueClick(int x, int y);
    // The wheel turned over cell x, y: notches > 0 away from the user.
    void QueueWheel(int x, int y, int notches);
    void QueuePaste(std::string utf8);
    void QueueStep(std::function<void()> step);

    bool NextEvent(InputEvent& event, bool wait) override;
    void Flush(CellGrid& grid) override;
    // As a terminal one row short: the row is still drawn in the grid, but counts as not shown.
    void HideScreenRow(int row) { hiddenRow_ = row; }
    int HiddenScreenRow() const override { return hiddenRow_; }

    int FlushCount() const { return flushes_; }
    size_t Pending() const { return script_.size(); }

private:
    using Item = std::variant<InputEvent, std::function<void()>>;
    void Add(Item item);
    void PopFront();

    std::deque<Item> script_;
    // For each step running (innermost last): how many items it has put at the script's front.
    std::vector<size_t> front_;
    int flushes_ = 0;
    int hiddenRow_ = -1;
};

// The grid as lines of UTF-8 text (a wide character once, its continuation cell skipped).
std::vector<std::string> ScreenLines(const CellGrid& grid);
// The lines joined with line feeds, each line as wide as the grid.
std::string ScreenText(const CellGrid& grid);
// One line of the grid.
std::string ScreenLine(const CellGrid& grid, int row);

} // namespace platform
