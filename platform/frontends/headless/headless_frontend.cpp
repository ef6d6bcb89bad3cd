/*
 * Plays a script of input events and steps to the window system in place of a user, and turns a
 * cell grid into text. The Queue methods hand an event or step to Add, which picks its place in
 * script_; NextEvent takes items from the front and runs a step when the caller waits. While steps
 * run, front_ holds one count for each, and Add and PopFront must keep these counts matched to the
 * items at the script's head.
 */
#include "platform/frontends/headless/headless_frontend.h"

#include "platform/system/utf.h"

namespace platform {

void HeadlessFrontend::Add(Item item) {
    if (front_.empty()) {
        script_.push_back(std::move(item));
        return;
    }
    // A running step's items go before the rest of the script, after what it queued before.
    script_.insert(script_.begin() + static_cast<std::ptrdiff_t>(front_.back()), std::move(item));
    // The innermost count doubles as the insertion index: with front_ at {2, 1} the item goes to
    // index 1, before the outer step's two, and the counts become {2, 2}.
    ++front_.back();
}

void HeadlessFrontend::PopFront() {
    script_.pop_front();
    // The item taken belongs to the innermost step that still has some at the head: {2, 0} becomes
    // {1, 0}. With all counts at 0 it came from the rest of the script.
    for (auto it = front_.rbegin(); it != front_.rend(); ++it)
        if (*it > 0) {
            --*it;
            break;
        }
}

void HeadlessFrontend::Queue(const InputEvent& event) {
    Add(event);
}

void HeadlessFrontend::QueueKey(Key key, uint8_t modifiers) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.modifiers = modifiers;
    Queue(e);
}

void HeadlessFrontend::QueueChar(char32_t ch, uint8_t modifiers) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = Key::Char;
    e.ch = ch;
    e.modifiers = modifiers;
    Queue(e);
}

void HeadlessFrontend::QueueText(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length and its own low bits, and each later byte adds six: C3 A9
        // starts as 0x03 and ends as 0xE9.
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t ch = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        QueueChar(ch);
        i += n;
    }
}

void HeadlessFrontend::QueueClick(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::Click;
    e.x = x;
    e.y = y;
    Queue(e);
}

void HeadlessFrontend::QueueWheel(int x, int y, int notches) {
    InputEvent e;
    e.kind = InputEvent::Kind::Wheel;
    e.x = x;
    e.y = y;
    e.wheel = notches;
    Queue(e);
}

void HeadlessFrontend::QueuePaste(std::string utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Paste;
    e.text = std::move(utf8);
    Queue(e);
}

void HeadlessFrontend::QueueStep(std::function<void()> step) {
    Add(std::move(step));
}

bool HeadlessFrontend::NextEvent(InputEvent& event, bool wait) {
    for (;;) {
        if (script_.empty()) {
            if (!wait)
                return false;
            event = InputEvent{};
            event.kind = InputEvent::Kind::Quit;
            return true;
        }
        if (auto* e = std::get_if<InputEvent>(&script_.front())) {
            event = *e;
            PopFront();
            return true;
        }
        if (!wait)
            return false;
        // The loop is idle: run the step, which may queue more input.
        std::function<void()> step = std::move(std::get<std::function<void()>>(script_.front()));
        // The step must leave the script before it runs, or a loop inside it would find the same
        // item at the front again.
        PopFront();
        // What the step queues comes next, also when the step runs a loop of its own (a modal
        // dialog) that takes input while the step is still running.
        front_.push_back(0);
        step();
        const size_t left = front_.back();
        front_.pop_back();
        // What the step queued and no inner loop took still lies at the head, so the enclosing
        // step's count takes it over; otherwise that step's next item would go in before it.
        if (!front_.empty())
            front_.back() += left;
        if (!script_.empty() && std::holds_alternative<InputEvent>(script_.front()))
            continue;
        // The step may have posted messages instead: let the loop look again.
        event = InputEvent{};
        event.kind = InputEvent::Kind::None;
        return true;
    }
}

void HeadlessFrontend::Flush(CellGrid& grid) {
    ++flushes_;
    grid.ClearDirty();
}

std::string ScreenLine(const CellGrid& grid, int row) {
    std::string line;
    for (int x = 0; x < grid.Width(); ++x) {
        const Cell& cell = grid.At(x, row);
        // A continuation cell adds nothing, so a line can hold fewer characters than the grid has
        // columns.
        if (cell.ch == 0)
            continue;
        AppendUtf8(line, cell.ch);
        if (cell.mark)
            AppendUtf8(line, cell.mark);
    }
    return line;
}

std::vector<std::string> ScreenLines(const CellGrid& grid) {
    std::vector<std::string> lines;
    for (int y = 0; y < grid.Height(); ++y)
        lines.push_back(ScreenLine(grid, y));
    return lines;
}

std::string ScreenText(const CellGrid& grid) {
    std::string text;
    for (int y = 0; y < grid.Height(); ++y) {
        text += ScreenLine(grid, y);
        text.push_back('\n');
    }
    return text;
}

} // namespace platform
