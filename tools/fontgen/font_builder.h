// Builds the glyphs of one soft font (147, 148, 149 or 150) and writes its
// drawing file: rendering, the corrections that meet the metrics, the glyphs
// drawn by rule and the retouched glyphs.
#pragma once

#include <string>
#include <vector>

#include "drawing_file.h"
#include "glyph_fitting.h"
#include "outline_font.h"

class FontBuilder {
  public:
    FontBuilder(const std::string& monoPath, const std::string& sansPath,
                const std::string& retouchedDir);
    // Writes OUT_DIR/font<id>.txt.
    void writeFont(int id, const std::string& outDir);
    // The number of glyphs written so far that break a metric.
    int ruleBreaks() const { return breaks_; }

  private:
    std::vector<FontGlyph> buildFont(int id);
    FontGlyph monoGlyph(int code, int cp437Code);
    FontGlyph propGlyph(int code);
    void retouch(int id, std::vector<FontGlyph>& glyphs);
    void check(int id, const FontGlyph& glyph);

    OutlineFont mono_;
    OutlineFont sans_;
    std::string retouchedDir_;
    int breaks_ = 0;
};
