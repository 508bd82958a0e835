#include "output/pcl_backend.h"

#include <charconv>

#include "output/output_channel.h"
#include "output/soft_fonts.h"
#include "run/settings.h"

namespace {

constexpr char kEsc = '\x1b';

// PCL commands assembled in place, so that they leave as one string.
class Command {
  public:
    // ESC and the command's letters.
    Command& escape(const char* letters) {
        put(kEsc);
        return text(letters);
    }
    Command& text(const char* part) {
        while (*part != '\0')
            put(*part++);
        return *this;
    }
    // The one number writer of the back end: decimal, a minus sign when
    // negative, no padding.
    Command& number(int value) {
        auto result = std::to_chars(buffer_ + used_, buffer_ + kCapacity, value);
        used_ = static_cast<std::size_t>(result.ptr - buffer_);
        return *this;
    }
    void send() {
        buffer_[used_] = '\0';
        sendString(buffer_);
    }

  private:
    static constexpr std::size_t kCapacity = 63; // the longest here is a rule, 23 bytes
    char buffer_[kCapacity + 1];
    std::size_t used_ = 0;
    void put(char c) {
        if (used_ < kCapacity) buffer_[used_++] = c;
    }
};

// A cursor coordinate, written with its sign: the printer reads a signed
// value as a move relative to its cursor, which is how the job has always
// placed anything left of or above the page's origin.
void sendPosition(int16_t value, const char* axis) {
    Command position;
    position.escape("*p").number(value).text(axis); // cursor position
    position.send();
}

} // namespace

namespace pcl {

int beginJob() {
    int opened = openChannel();
    if (opened != 0) return opened;
    Command().escape("E").send(); // printer reset
    // The reset forgets the printer's font and cursor.
    currentFontId = 0;
    settings.cursorXCache = -1;
    settings.cursorYCache = -1;
    downloadFonts();
    if (settings.orientation == 'l') Command().escape("&l1O").send(); // landscape orientation
    selectFont(settings.proportional != 0 ? propFont : fixedFont);
    return 0;
}

void endJob() {
    Command().escape("E").send(); // printer reset
}

void selectFont(int16_t id) {
    if (id == currentFontId) return;
    Command().escape("(").number(id).text("X").send(); // primary font by ID
    currentFontId = id;
}

// The caches hold the last position sent; a coordinate equal to its cache
// is left out.
void moveTo(int16_t x, int16_t y) {
    if (y != settings.cursorYCache) {
        sendPosition(y, "Y");
        settings.cursorYCache = y;
    }
    if (x != settings.cursorXCache) {
        sendPosition(x, "X");
        settings.cursorXCache = x;
    }
}

void horizontalRule(int16_t x, int16_t y, int16_t length) {
    moveTo(x, y);
    Command rule;
    rule.escape("*c").number(length).text("A"); // rectangle width
    rule.escape("*c1B");                        // rectangle height
    rule.escape("*c0P");                        // fill solid black
    rule.send();
}

void verticalRule(int16_t x, int16_t y, int16_t length) {
    moveTo(x, y);
    Command rule;
    rule.escape("*c1A");                        // rectangle width
    rule.escape("*c").number(length).text("B"); // rectangle height
    rule.escape("*c0P");                        // fill solid black
    rule.send();
}

// Codes that no font holds (0, 32, 127, 255) send nothing at all.
void putGlyph(int code, int16_t proportional) {
    GlyphPlace place{};
    if (!glyphPlace(code, proportional, place)) return;
    selectFont(place.fontId);
    sendByte(place.code);
}

void ejectPage() {
    sendByte(12); // form feed
}

} // namespace pcl

const Backend pclBackend = {
    .beginJob = pcl::beginJob,
    .endJob = pcl::endJob,
    .selectFont = pcl::selectFont,
    .moveTo = pcl::moveTo,
    .horizontalRule = pcl::horizontalRule,
    .verticalRule = pcl::verticalRule,
    .putGlyph = pcl::putGlyph,
    .psTextRun = nullptr,
    .psMarkStep = nullptr,
    .psMarksEnd = nullptr,
    .psPageComment = nullptr,
    .ejectPage = pcl::ejectPage,
};
