#include "output/pcl_backend.h"

#include "output/output_channel.h"
#include "output/soft_fonts.h"
#include "run/settings.h"

namespace {

constexpr char kEsc = '\x1b';

// Commands go straight to the channel: ESC and the command's fixed letters.
void sendEscape(const char* letters) {
    sendByte(kEsc);
    sendString(letters);
}

// ESC, the letters, a decimal value and the letter that ends the command.
void sendEscape(const char* letters, long value, char last) {
    sendEscape(letters);
    sendNumber(value);
    sendByte(last);
}

} // namespace

namespace pcl {

int beginJob() {
    int opened = openChannel();
    if (opened != 0) return opened;
    sendEscape("E"); // printer reset
    // The reset forgets the printer's font and cursor.
    currentFontId = 0;
    pcl::forgetCursor(CursorAxes::both); // qualified: the argument also finds ::forgetCursor
    downloadFonts();
    if (settings.orientation == 'l') sendEscape("&l1O"); // landscape orientation
    selectFont(settings.proportional != 0 ? propFont : fixedFont);
    return 0;
}

void endJob() {
    sendEscape("E"); // printer reset
}

void selectFont(int16_t id) {
    if (id == currentFontId) return;
    sendEscape("(", id, 'X'); // primary font by ID
    currentFontId = id;
}

// The caches hold the last position sent; a coordinate equal to its cache
// is left out. A coordinate is written with its sign: the printer reads a
// signed value as a move relative to its cursor, which is how the job has
// always placed anything left of or above the page's origin.
void moveTo(int16_t x, int16_t y) {
    if (y != settings.cursorYCache) {
        sendEscape("*p", y, 'Y'); // cursor position
        settings.cursorYCache = y;
    }
    if (x != settings.cursorXCache) {
        sendEscape("*p", x, 'X'); // cursor position
        settings.cursorXCache = x;
    }
}

void forgetCursor(CursorAxes axes) {
    settings.cursorXCache = kUnknownPosition;
    if (axes == CursorAxes::both) settings.cursorYCache = kUnknownPosition;
}

void horizontalRule(int16_t x, int16_t y, int16_t length) {
    moveTo(x, y);
    sendEscape("*c", length, 'A'); // rectangle width
    sendEscape("*c1B");            // rectangle height
    sendEscape("*c0P");            // fill solid black
}

void verticalRule(int16_t x, int16_t y, int16_t length) {
    moveTo(x, y);
    sendEscape("*c1A");            // rectangle width
    sendEscape("*c", length, 'B'); // rectangle height
    sendEscape("*c0P");            // fill solid black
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
    // The printer's cursor is now at the top of the new page.
    pcl::forgetCursor(CursorAxes::both);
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
    .forgetCursor = pcl::forgetCursor,
    .psTextRun = nullptr,
    .psMarkStep = nullptr,
    .psMarksEnd = nullptr,
    .psPageComment = nullptr,
    .ejectPage = pcl::ejectPage,
};
