/*
 * Keeps glyph images as rows addressed by height above the baseline, so a row's index is `top`
 * minus its height. Cropping and shifting first ask inkBounds for the extent of the ink, then copy
 * it dot by dot into a fresh blank image. Reads outside an image give paper and writes there do
 * nothing.
 */
#include "bitmap.h"

#include <algorithm>

Bitmap Bitmap::blank(int width, int topRow, int bottomRow) {
    Bitmap image;
    image.top = topRow;
    int height = std::max(0, topRow - bottomRow + 1);
    image.rows.assign(height, std::vector<bool>(std::max(0, width), false));
    return image;
}

void Bitmap::set(int column, int rowHeight, bool ink) {
    int row = top - rowHeight;
    if (row < 0 || row >= height() || column < 0 || column >= width()) return;
    rows[row][column] = ink;
}

bool Bitmap::get(int column, int rowHeight) const {
    int row = top - rowHeight;
    if (row < 0 || row >= height() || column < 0 || column >= width()) return false;
    return rows[row][column];
}

InkBounds inkBounds(const Bitmap& image) {
    InkBounds bounds;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            if (!image.rows[row][column]) continue;
            int rowHeight = image.top - row;
            if (bounds.empty) {
                // The first inked dot sets all four bounds; merging it with the initial zeros
                // would pin `left` and `bottom` at 0 or below.
                bounds = {false, column, column, rowHeight, rowHeight};
                continue;
            }
            bounds.left = std::min(bounds.left, column);
            bounds.right = std::max(bounds.right, column);
            bounds.top = std::max(bounds.top, rowHeight);
            bounds.bottom = std::min(bounds.bottom, rowHeight);
        }
    }
    return bounds;
}

Bitmap cropToInk(const Bitmap& image) {
    InkBounds ink = inkBounds(image);
    if (ink.empty) return Bitmap{};
    // Rounds up to a multiple of 8: a last inked column of 8 means 9 columns and gives 16. Blank
    // columns left of the ink stay, since column 0 is the cursor position.
    int width = (ink.right + 1 + 7) / 8 * 8;
    Bitmap cropped = Bitmap::blank(width, ink.top, ink.bottom);
    for (int h = ink.bottom; h <= ink.top; ++h)
        for (int column = 0; column <= ink.right; ++column)
            cropped.set(column, h, image.get(column, h));
    return cropped;
}

Bitmap shifted(const Bitmap& image, int dx, int dy) {
    InkBounds ink = inkBounds(image);
    if (ink.empty) return image;
    int width = std::max(image.width(), ink.right + 1 + std::max(dx, 0));
    // The new frame covers the old rows as well as the moved ink, so it never shrinks. Ink pushed
    // left of column 0 is lost in set.
    Bitmap moved = Bitmap::blank(width, std::max(image.top, ink.top + dy),
                                 std::min(image.bottom(), ink.bottom + dy));
    for (int h = ink.bottom; h <= ink.top; ++h)
        for (int column = ink.left; column <= ink.right; ++column)
            if (image.get(column, h)) moved.set(column + dx, h + dy);
    return moved;
}
