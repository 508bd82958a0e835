/*
 * Keeps a page as packed bits, eight dots to a byte with the leftmost in the high bit, and counts
 * ink as it is drawn. Drawing goes through set, which keeps the bits and the counters in step; the
 * readers treat dots off the canvas, or on a page never drawn on, as white.
 */
#include "support/page_bitmap.h"

#include <algorithm>

namespace pcltest {

void PageBitmap::set(int x, int y) {
    if (x < kLeft || x >= kRight || y < kTop || y >= kBottom) {
        ++outside_;
        return;
    }
    // 600 bytes for each of 4800 rows, 2,880,000 in all.
    if (bits_.empty()) bits_.assign(static_cast<std::size_t>(kRowBytes) * kHeight, 0);
    // Subtracting the canvas origin makes negative coordinates valid indexes. Dot (5, 0) is in row
    // 300 at offset 305, so it is bit 0x40 of byte 300 * 600 + 38.
    std::size_t index = static_cast<std::size_t>(y - kTop) * kRowBytes + (x - kLeft) / 8;
    uint8_t mask = static_cast<uint8_t>(0x80 >> ((x - kLeft) % 8));
    // Tested before the bit is set, so a dot drawn twice counts once.
    if ((bits_[index] & mask) == 0) ++ink_;
    bits_[index] |= mask;
}

void PageBitmap::fill(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Only the part on the canvas is drawn dot by dot, so a huge rectangle
    // costs no more than the canvas.
    long x0 = std::max<long>(x, kLeft), x1 = std::min<long>(long{x} + width, kRight);
    // The sums are made in long because x + width or y + height could overflow an int.
    long y0 = std::max<long>(y, kTop), y1 = std::min<long>(long{y} + height, kBottom);
    long inside = 0;
    for (long row = y0; row < y1; ++row)
        for (long col = x0; col < x1; ++col, ++inside)
            set(static_cast<int>(col), static_cast<int>(row));
    // Adds the clipped part by arithmetic: a 5 by 2 box at x 4498, y 0 has 10 dots, 4 of them
    // inside, so 6 are added.
    outside_ += long{width} * height - inside;
}

bool PageBitmap::dot(int x, int y) const {
    if (bits_.empty() || x < kLeft || x >= kRight || y < kTop || y >= kBottom) return false;
    std::size_t index = static_cast<std::size_t>(y - kTop) * kRowBytes + (x - kLeft) / 8;
    return (bits_[index] & (0x80 >> ((x - kLeft) % 8))) != 0;
}

long PageBitmap::inkIn(int x0, int y0, int x1, int y1) const {
    if (bits_.empty()) return 0;
    x0 = std::max(x0, kLeft);
    y0 = std::max(y0, kTop);
    x1 = std::min(x1, kRight);
    y1 = std::min(y1, kBottom);
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += dot(x, y) ? 1 : 0;
    return count;
}

PageBitmap::Box PageBitmap::inkBounds() const {
    // Starts inside out, so the first black dot replaces all four edges.
    Box box{kRight, kBottom, kLeft, kTop};
    // Must come before the scan, as bits_ has no memory until a dot is set.
    if (ink_ == 0) return Box{};
    for (int row = 0; row < kHeight; ++row) {
        const uint8_t* line = bits_.data() + static_cast<std::size_t>(row) * kRowBytes;
        for (int byte = 0; byte < kRowBytes; ++byte) {
            if (line[byte] == 0) continue;
            for (int bit = 0; bit < 8; ++bit) {
                if ((line[byte] & (0x80 >> bit)) == 0) continue;
                int x = kLeft + byte * 8 + bit;
                int y = kTop + row;
                box.x0 = std::min(box.x0, x);
                // The far edges are exclusive: a single dot at (5, 7) gives the box 5, 7, 6, 8.
                box.x1 = std::max(box.x1, x + 1);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    }
    return box;
}

std::string PageBitmap::drawing(int x0, int y0, int width, int height) const {
    std::string text;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x)
            text.push_back(dot(x, y) ? '#' : '.');
        text.push_back('\n');
    }
    return text;
}

std::string PageBitmap::pbm(int x0, int y0, int width, int height) const {
    // Negative sizes become 0, so the header still holds valid numbers.
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::string out = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; x += 8) {
            unsigned byte = 0;
            // Bits are repacked from x0, which need not fall on a canvas byte. Each row starts a
            // new byte: at width 10 the second byte carries 2 dots and 6 zero bits.
            for (int bit = 0; bit < 8 && x + bit < x0 + width; ++bit)
                if (dot(x + bit, y)) byte |= 0x80u >> bit;
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

} // namespace pcltest
