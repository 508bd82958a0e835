// A glyph image in the frame of the soft fonts: rows from top to bottom,
// columns from the cursor's horizontal position rightwards, and `top` the
// height above the baseline (the cursor's vertical position) of the first row.
#pragma once

#include <string>
#include <vector>

struct Bitmap {
    int top = 0;                         // dots above the baseline of rows[0]
    std::vector<std::vector<bool>> rows; // all rows have the same length

    int height() const { return static_cast<int>(rows.size()); }
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int bottom() const { return top - height() + 1; } // height of the last row

    // A blank image covering the rows from `topRow` down to `bottomRow`.
    static Bitmap blank(int width, int topRow, int bottomRow);
    // Sets the dot at the given column and height above the baseline,
    // ignoring dots outside the image.
    void set(int column, int rowHeight, bool ink = true);
    bool get(int column, int rowHeight) const;
};

// The extent of the ink; empty when there is none.
struct InkBounds {
    bool empty = true;
    int left = 0, right = 0; // columns, inclusive
    int top = 0, bottom = 0; // heights above the baseline, inclusive
    int width() const { return empty ? 0 : right - left + 1; }
};

InkBounds inkBounds(const Bitmap& image);

// Cuts the image to its inked rows and to columns 0 up to the last inked one,
// then pads the width to whole bytes (8, 16 or 24 dots).
Bitmap cropToInk(const Bitmap& image);

// Moves the ink by dx columns and dy rows (positive dy moves it up).
Bitmap shifted(const Bitmap& image, int dx, int dy);
