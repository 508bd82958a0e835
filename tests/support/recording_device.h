// A device that records the operations the layout asks of it as readable
// lines instead of sending bytes, for tests of the layout code (renderer,
// composer, page loop): which operations ran, in which order, with which
// arguments, without decoding PCL or PostScript.
//
// Each call appends one line, the operation's name and its arguments in
// decimal, separated by blanks:
//   "beginJob"  "endJob"  "beginPage 3" (the page's number)  "endPage"
//   "horizontalRule 10 20 500"  "verticalRule 10 20 500"  "selectFont 147"
// and a text line as the lines of its parts, in drawing order:
//   "glyph 101 199 95 0"  (an overstrike: x, y, code, proportional flag)
//   "marks 100 200 1 7 3 0"  (the line's x, y, first, last, step, previous)
//   "text 100 200 0 ab"  (x, y, proportional flag, then the text as it stands;
//   the cells alone of a line without overstrikes or marks the same)
// Its descriptor is the default device's, so that page geometry and
// settling read the same ink model.
#pragma once

#include <string>
#include <vector>

#include "output/device.h"

extern const Device recordingDevice;

// The lines recorded since the last startRecording().
extern std::vector<std::string> recordedCalls;

// Clears the record and makes recordingDevice the device in use.
void startRecording();
