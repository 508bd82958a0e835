/*
 * Implements the operations of a Backend table by appending one text line per call to the shared
 * vector recordedCalls. Code under test reaches them through the table that startRecording
 * installs, and a test then compares the vector. Operations made of several steps point to the
 * ByParts, ByGlyphs and ByMarks functions, so they show up as the simpler calls they break down
 * into.
 */
#include "support/recording_backend.h"

#include <initializer_list>
#include <string>
#include <utility>

std::vector<std::string> recordedCalls;

namespace {

void record(std::string line) { recordedCalls.push_back(std::move(line)); }

// Puts a blank before each value, so the result joins straight onto a name: {148, 48} gives " 148
// 48".
std::string numbers(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) text += " " + std::to_string(value);
    return text;
}

} // namespace

// Named, so that the table below does not meet the forwarding functions of
// output/backend.h.
namespace recording {

int beginJob() {
    record("beginJob");
    return 0;
}
void endJob() { record("endJob"); }
void selectFont(int16_t id) {
    record("selectFont" + numbers({id}));
    currentFontId = id;
}
void moveTo(int16_t x, int16_t y) { record("moveTo" + numbers({x, y})); }
void horizontalRule(int16_t x, int16_t y, int16_t length) {
    record("horizontalRule" + numbers({x, y, length}));
}
void verticalRule(int16_t x, int16_t y, int16_t length) {
    record("verticalRule" + numbers({x, y, length}));
}
void putGlyph(int code, int16_t proportional) {
    record("putGlyph" + numbers({code, proportional}));
}
void forgetCursor(CursorAxes axes) {
    // Any value other than both is recorded as horizontal.
    record(axes == CursorAxes::both ? "forgetCursor both" : "forgetCursor horizontal");
}
void psTextRun(int16_t proportional, const char* text, int length) {
    // The length bounds the copy, so the text needs no terminator.
    record("psTextRun" + numbers({proportional}) + " " + std::string(text, length));
}
void psMarkStep(int16_t cells) { record("psMarkStep" + numbers({cells})); }
void psMarksEnd() { record("psMarksEnd"); }
void psPageComment(int32_t pageNumber) {
    record("psPageComment" + numbers({pageNumber}));
}
void ejectPage() { record("ejectPage"); }

} // namespace recording

// The designators have to follow the order in which Backend declares its members.
const Backend recordingBackend = {
    .beginJob = recording::beginJob,
    .endJob = recording::endJob,
    .selectFont = recording::selectFont,
    .moveTo = recording::moveTo,
    .horizontalRule = recording::horizontalRule,
    .verticalRule = recording::verticalRule,
    .putGlyph = recording::putGlyph,
    .putGlyphRun = putGlyphRunByGlyphs, // recorded glyph by glyph
    .forgetCursor = recording::forgetCursor,
    .putMarkStretch = putMarkStretchByMarks, // recorded mark by mark
    .psTextRun = recording::psTextRun,
    .psTextLine = psTextLineByParts, // recorded as its move and its run
    .pclTextLine = pclTextLineByParts, // recorded as its move, its run and the forgetting
    .psMarkStep = recording::psMarkStep,
    .psMarksEnd = recording::psMarksEnd,
    .psPageComment = recording::psPageComment,
    .ejectPage = recording::ejectPage,
};

void startRecording() {
    // The vector lives as long as the program, so lines of an earlier test would otherwise stay in
    // front.
    recordedCalls.clear();
    setBackend(&recordingBackend);
}
