// A 1-bit page at 300 dpi in the logical page's coordinates, for decoded
// PCL jobs: set and read dots, count ink in a region, draw a region as text
// for failure messages or as a PBM picture.
//
// Callers: the PCL decoder, the tests that check rendered pages, pcl_render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcltest {

// The canvas reaches well beyond any paper size on every side; dots drawn
// outside it are counted, not lost silently. Its memory is taken on the
// first black dot, so a blank page costs nothing.
class PageBitmap {
  public:
    static constexpr int kLeft = -300;
    static constexpr int kTop = -300;
    static constexpr int kRight = 4500;  // exclusive
    static constexpr int kBottom = 4500; // exclusive

    void set(int x, int y);
    // Blackens [x, x + width) × [y, y + height).
    void fill(int x, int y, int width, int height);
    bool dot(int x, int y) const;
    // Black dots in [x0, x1) × [y0, y1).
    long inkIn(int x0, int y0, int x1, int y1) const;
    // Black dots on the canvas.
    long inkTotal() const { return ink_; }
    // Dots drawn outside the canvas, each time one was drawn.
    long inkOutside() const { return outside_; }
    // The smallest box holding every black dot on the canvas; empty() when
    // the page is blank.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Box inkBounds() const;
    // Rows of '#' and '.' for [x0, x0 + width) × [y0, y0 + height), for
    // failure messages.
    std::string drawing(int x0, int y0, int width, int height) const;
    // A binary PBM (P4) of the same kind of region.
    std::string pbm(int x0, int y0, int width, int height) const;

  private:
    static constexpr int kWidth = kRight - kLeft;
    static constexpr int kHeight = kBottom - kTop;
    static constexpr int kRowBytes = kWidth / 8;
    std::vector<uint8_t> bits_;
    long ink_ = 0;
    long outside_ = 0;
};

} // namespace pcltest
