// One outline font opened with FreeType at a pixel size, rendering single
// characters in monochrome with the font's own hinting.
#pragma once

#include <memory>
#include <string>

#include "bitmap.h"

class OutlineFont {
  public:
    // Ends the generator with a message when the file cannot be opened.
    OutlineFont(const std::string& path, int xPixels, int yPixels);
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    bool has(char32_t character) const;

    struct Rendered {
        Bitmap image; // pen at column 0; ink left of the pen moved right to it
        int moved;    // how many columns the ink was moved right
        int advance;  // the outline's own advance at this size, in dots
    };
    // The character's image, its rows placed so that the outline's baseline
    // row lies 16 dots above the soft font's baseline.
    Rendered render(char32_t character) const;
    // Opens the same face at another size.
    void resize(int xPixels, int yPixels);
    const std::string& path() const { return path_; }

  private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::string path_;
};

// The height above the soft font's baseline at which text stands: the rows of
// capitals and x-height letters end here.
constexpr int kTextBaseRow = 16;
