/*
 * Builds a Device whose drawing and job operations each append text lines to the global
 * recordedCalls. The functions share the output table's signatures and are put into a copy of the
 * PCL device, which keeps its remaining members. A test calls startRecording, runs the layout code
 * and then compares the lines.
 */
#include "support/recording_device.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "output/pcl_device.h"

std::vector<std::string> recordedCalls;

namespace {

void record(std::string line) { recordedCalls.push_back(std::move(line)); }

// Puts a blank before each value, so numbers({10, 20, 500}) is " 10 20 500" and can follow the
// operation's name directly.
std::string numbers(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) text += " " + std::to_string(value);
    return text;
}

int beginJob(const JobStart&) {
    record("beginJob");
    return 0;
}
void endJob() { record("endJob"); }
void beginPage(int32_t pageNumber) { record("beginPage" + numbers({pageNumber})); }
void endPage() { record("endPage"); }
void selectFont(int16_t id) { record("selectFont" + numbers({id})); }
void horizontalRule(int16_t x, int16_t y, int16_t length) {
    record("horizontalRule" + numbers({x, y, length}));
}
void verticalRule(int16_t x, int16_t y, int16_t length) {
    record("verticalRule" + numbers({x, y, length}));
}
void glyph(int16_t x, int16_t y, int code, int16_t proportional) {
    record("glyph" + numbers({x, y, code, proportional}));
}
void markStretch(int16_t x, int16_t y, const MarkStretch& stretch, int16_t step,
                 int16_t previous) {
    record("marks" + numbers({x, y, stretch.first, stretch.last, step, previous}));
}
void textCells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
               bool /*padded*/) {
    // The text is taken by its length, not up to a zero byte. The padded flag is left out of the
    // line, so a test cannot see it here.
    record("text" + numbers({x, y, proportional}) + " " +
           std::string(text, static_cast<std::size_t>(length)));
}
void textLine(const LineDrawing& line) {
    // Passes this file's own glyph and markStretch, so the parts of a line are recorded as if they
    // had been called singly, ahead of its text.
    drawOverstrikesAndMarks(line, glyph, markStretch, [] {});
    textCells(line.x, line.y, line.proportional, line.text, line.length, line.padded);
}

Device recordingOf(const Device& model) {
    // Starting from a copy keeps the model's descriptive values; only the name and the operations
    // below are replaced.
    Device d = model;
    d.name = "recording";
    d.beginJob = beginJob;
    d.endJob = endJob;
    d.beginPage = beginPage;
    d.endPage = endPage;
    d.textLine = textLine;
    d.textCells = textCells;
    d.glyph = glyph;
    d.horizontalRule = horizontalRule;
    d.verticalRule = verticalRule;
    d.markStretch = markStretch;
    d.selectFont = selectFont;
    return d;
}

} // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this file.
const Device recordingDevice = recordingOf(pclDevice);

void startRecording() {
    // The record is global, so lines from an earlier test would otherwise show up in the next one.
    recordedCalls.clear();
    useDevice(recordingDevice);
}
