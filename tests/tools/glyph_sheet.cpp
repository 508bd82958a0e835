// glyph_sheet: pictures of the stored portrait font set, for looking at the
// glyphs as a reader will see them. Writes binary PBM; `pnmtopng` (netpbm)
// turns it into PNG.
//
//   glyph_sheet sheet OUT.pbm [ZOOM]          all 346 glyphs with their codes
//   glyph_sheet text OUT.pbm FILE [ZOOM]      FILE set in the fixed font and
//                                             beside it in the proportional one
//   glyph_sheet boxes OUT.pbm [ZOOM]          box drawing, shades, blocks and
//                                             the other code page 437 glyphs,
//                                             in the fixed font
//
// Text is set as the printer sets it: 13-dot cells (7 dots for a proportional
// blank, the glyph's own advance otherwise), a line pitch of 24 dots, codes
// chosen in the four fonts as the PCL driver chooses them. ZOOM enlarges
// every dot of the picture (default 1); the sheet draws its glyphs four times
// enlarged already.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "output/pcl_device.h"
#include "output/soft_fonts.h"
#include "support/pcl_decoder.h"

namespace {

using pcltest::Glyph;

constexpr int kPitch = 24;     // line pitch, dots
constexpr int kCell = 13;      // fixed advance, dots
constexpr int kPropBlank = 7;  // proportional blank, dots
constexpr int kBandAbove = 35; // the glyphs' band above the baseline
constexpr int kBandBottom = 10;
constexpr int kTabStops = 8;

class Canvas {
  public:
    Canvas(int width, int height, int zoom)
        : width_(width), height_(height), zoom_(zoom), dots_(width * height, false) {}
    // Sets a dot in unzoomed coordinates; it becomes zoom x zoom dots.
    void set(int x, int y) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) dots_[y * width_ + x] = true;
    }
    bool write(const std::string& path) const;
    int zoom() const { return zoom_; }

  private:
    int width_, height_, zoom_;
    std::vector<bool> dots_;
};

bool Canvas::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    int w = width_ * zoom_, h = height_ * zoom_;
    out << "P4\n" << w << ' ' << h << '\n';
    std::vector<unsigned char> row((w + 7) / 8);
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; ++x)
            if (dots_[(y / zoom_) * width_ + x / zoom_]) row[x / 8] |= 0x80 >> (x % 8);
        out.write(reinterpret_cast<const char*>(row.data()),
                  static_cast<std::streamsize>(row.size()));
    }
    return static_cast<bool>(out);
}

class Setter {
  public:
    explicit Setter(const pcltest::PclJob& job) : job_(job) {}

    // Draws the character with its cursor at (x, baseline); returns its advance.
    int put(Canvas& canvas, int code, bool proportional, int x, int baseline) const {
        if (code == ' ') return proportional ? kPropBlank : kCell;
        pcl::GlyphPlace place{};
        if (!pcl::glyphPlace(code, proportional ? 1 : 0, place)) return kCell;
        const pcltest::Font* font = job_.font(place.fontId);
        const Glyph* glyph = font ? font->glyph(place.code) : nullptr;
        if (glyph == nullptr) return kCell;
        drawGlyph(canvas, *glyph, x, baseline, 1);
        return glyph->descriptor.deltaX / 4;
    }

    // Draws a glyph with every dot enlarged `scale` times.
    static void drawGlyph(Canvas& canvas, const Glyph& glyph, int x, int baseline, int scale) {
        const auto& d = glyph.descriptor;
        for (int row = 0; row < d.height; ++row)
            for (int column = 0; column < d.width; ++column)
                if (glyph.dot(row, column))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            canvas.set(x + (d.leftOffset + column) * scale + dx,
                                       baseline + (row - d.topOffset) * scale + dy);
    }

    int line(Canvas& canvas, const std::string& text, bool proportional, int x,
             int baseline) const {
        int start = x;
        for (unsigned char c : text)
            x += put(canvas, c, proportional, x, baseline);
        return x - start;
    }

    const pcltest::PclJob& job() const { return job_; }

  private:
    const pcltest::PclJob& job_;
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "glyph_sheet: cannot read " << path << "\n";
        std::exit(1);
    }
    std::vector<std::string> lines;
    std::string expanded;
    for (std::string line; std::getline(in, line);) {
        expanded.clear();
        for (char c : line) {
            if (c == '\t')
                expanded.append(kTabStops - expanded.size() % kTabStops, ' ');
            else if (c != '\r')
                expanded.push_back(c);
        }
        lines.push_back(expanded);
    }
    return lines;
}

// Each glyph enlarged with its code (the program's code: 128 and up and 1
// to 31 for fonts 149 and 150) set small below it, one font after another.
Canvas glyphSheet(const Setter& setter, int zoom) {
    constexpr int kPerRow = 16, kScale = 4;
    const int cellWidth = 26 * kScale + 8, cellHeight = 34 * kScale;
    int rows = 0;
    for (const pcltest::Font& font : setter.job().fonts)
        rows += 1 + (static_cast<int>(font.glyphs.size()) + kPerRow - 1) / kPerRow;
    Canvas canvas(kPerRow * cellWidth + 16, rows * cellHeight + 16, zoom);
    int y = 8;
    for (const pcltest::Font& font : setter.job().fonts) {
        setter.line(canvas, "font " + std::to_string(font.id), false, 8, y + cellHeight / 2);
        y += cellHeight;
        for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
            const Glyph& glyph = font.glyphs[i];
            int x = 8 + static_cast<int>(i % kPerRow) * cellWidth;
            int top = y + static_cast<int>(i / kPerRow) * cellHeight;
            int baseline = top + kBandAbove * kScale + 4;
            Setter::drawGlyph(canvas, glyph, x, baseline, kScale);
            // Ticks below the band at the cursor and at the advance.
            int below = baseline - (kBandBottom - 1) * kScale;
            int advance = glyph.descriptor.deltaX / 4;
            canvas.set(x, below);
            canvas.set(x + advance * kScale, below);
            std::string label = std::to_string(pcltest::programCode(font.id, glyph.code));
            setter.line(canvas, label, false, x, below + 4 + 32);
        }
        y += (static_cast<int>(font.glyphs.size()) + kPerRow - 1) / kPerRow * cellHeight;
    }
    return canvas;
}

// The lines in the fixed font and, when `alsoProportional`, beside them in
// the proportional one.
Canvas textSample(const Setter& setter, const std::vector<std::string>& lines, int zoom,
                  bool alsoProportional) {
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    const int columnWidth = static_cast<int>(longest) * kCell + 40;
    Canvas canvas((alsoProportional ? 2 : 1) * columnWidth + 40,
                  static_cast<int>(lines.size()) * kPitch + 40, zoom);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int baseline = 20 + kBandAbove + static_cast<int>(i) * kPitch;
        setter.line(canvas, lines[i], false, 20, baseline);
        if (alsoProportional) setter.line(canvas, lines[i], true, 20 + columnWidth, baseline);
    }
    return canvas;
}

std::string repeated(int code, int times) {
    return std::string(times, static_cast<char>(code));
}

// A frame line of two cells three wide: left, fill, middle, fill, right.
std::string frame(int left, int fill, int middle, int right) {
    return repeated(left, 1) + repeated(fill, 3) + repeated(middle, 1) + repeated(fill, 3) +
           repeated(right, 1);
}

std::string cells(int side, const char* first, const char* second) {
    return repeated(side, 1) + first + repeated(side, 1) + second + repeated(side, 1);
}

std::string codes(int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c)
        text.push_back(static_cast<char>(c));
    return text;
}

// Single, double and mixed frames in code page 437, the integral sign across
// two lines, shades and blocks, and the other glyphs of fonts 149 and 150.
std::vector<std::string> boxSample() {
    const std::string gap = " ";
    std::vector<std::string> lines = {
        frame(0xda, 0xc4, 0xc2, 0xbf) + gap + frame(0xc9, 0xcd, 0xcb, 0xbb) + gap +
            frame(0xd5, 0xcd, 0xd1, 0xb8) + gap + frame(0xd6, 0xc4, 0xd2, 0xb7) + gap +
            repeated(0xf4, 1),
        cells(0xb3, "abc", "def") + gap + cells(0xba, "abc", "def") + gap +
            cells(0xb3, "abc", "def") + gap + cells(0xba, "abc", "def") + gap + repeated(0xf5, 1),
        frame(0xc3, 0xc4, 0xc5, 0xb4) + gap + frame(0xcc, 0xcd, 0xce, 0xb9) + gap +
            frame(0xc6, 0xcd, 0xd8, 0xb5) + gap + frame(0xc7, 0xc4, 0xd7, 0xb6),
        cells(0xb3, "ghi", "jkl") + gap + cells(0xba, "ghi", "jkl") + gap +
            cells(0xb3, "ghi", "jkl") + gap + cells(0xba, "ghi", "jkl"),
        frame(0xc0, 0xc4, 0xc1, 0xd9) + gap + frame(0xc8, 0xcd, 0xca, 0xbc) + gap +
            frame(0xd4, 0xcd, 0xcf, 0xbe) + gap + frame(0xd3, 0xc4, 0xd0, 0xbd),
        "",
    };
    const std::string shades =
        repeated(0xb0, 4) + repeated(0xb1, 4) + repeated(0xb2, 4) + repeated(0xdb, 4);
    lines.push_back(shades + repeated(0xdc, 2) + repeated(0xdf, 2) + repeated(0xdd, 2) +
                    repeated(0xde, 2));
    lines.push_back(shades + repeated(0xdf, 2) + repeated(0xdc, 2) + repeated(0xde, 2) +
                    repeated(0xdd, 2));
    lines.push_back("");
    lines.push_back(codes(128, 175));
    lines.push_back(codes(224, 254));
    lines.push_back(codes(1, 31));
    return lines;
}

[[noreturn]] void usage() {
    std::cerr << "usage: glyph_sheet sheet OUT.pbm [ZOOM]\n"
                 "       glyph_sheet text OUT.pbm FILE [ZOOM]\n"
                 "       glyph_sheet boxes OUT.pbm [ZOOM]\n";
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) usage();
    std::string mode = argv[1], out = argv[2];
    auto zoomAt = [&](int index, int fallback) {
        return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
    };
    std::string_view bytes(reinterpret_cast<const char*>(portraitFontSet.bytes),
                           portraitFontSet.length);
    const pcltest::PclJob job = pcltest::decodePcl(bytes, {.render = false});
    for (const std::string& problem : job.problems)
        std::cerr << "glyph_sheet: " << problem << "\n";
    Setter setter(job);
    if (mode == "sheet" && argc <= 4) return glyphSheet(setter, zoomAt(3, 1)).write(out) ? 0 : 1;
    if (mode == "text" && argc >= 4 && argc <= 5)
        return textSample(setter, readLines(argv[3]), zoomAt(4, 1), true).write(out) ? 0 : 1;
    if (mode == "boxes" && argc <= 4)
        return textSample(setter, boxSample(), zoomAt(3, 1), false).write(out) ? 0 : 1;
    usage();
}
