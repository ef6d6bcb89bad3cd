#pragma once
// The screen as a grid of character cells with colours, and the rows changed since the last
// flush. The window system draws into it; a front end only flushes it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum CellAttr : uint8_t {
    AttrNone = 0,
    AttrBold = 1,
    AttrUnderline = 2,
    AttrReverse = 4,
};

struct Cell {
    // One Unicode scalar value that the terminal can show: never a control character.
    // A wide character occupies its cell and the next, whose ch is 0 (the continuation).
    char32_t ch = U' ';
    Rgb fg{0, 0, 0};
    Rgb bg{255, 255, 255};
    uint8_t attrs = AttrNone;
    // One combining mark drawn on ch (0 when none); further marks are not kept.
    char32_t mark = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class CellGrid {
public:
    CellGrid(int width = 80, int height = 24) { Resize(width, height); }

    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        cells_.assign(static_cast<size_t>(width) * height, Cell{});
        dirty_.assign(height, true);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

    const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
    // Writes a cell, marking its row changed only when the cell really changes.
    void Set(int x, int y, const Cell& cell) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        Cell& target = cells_[static_cast<size_t>(y) * width_ + x];
        if (target != cell) {
            target = cell;
            dirty_[y] = true;
        }
    }
    bool RowDirty(int y) const { return dirty_[y]; }

    // Where the terminal shows its cursor (the caret of the focused edit box), if anywhere.
    struct Cursor {
        bool visible = false;
        int x = 0;
        int y = 0;
        friend bool operator==(const Cursor&, const Cursor&) = default;
    };
    void SetCursor(const Cursor& cursor) { cursor_ = cursor; }
    const Cursor& GetCursor() const { return cursor_; }
    void MarkAllDirty() { dirty_.assign(height_, true); }
    void ClearDirty() { dirty_.assign(height_, false); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
    std::vector<bool> dirty_;
    Cursor cursor_;
};

} // namespace platform
