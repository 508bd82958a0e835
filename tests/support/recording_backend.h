// A back-end table that records its calls as readable lines instead of
// sending bytes, for tests of the layout code (renderer, composer, page
// loop): check which operations ran, in which order, with which arguments,
// without decoding PCL or PostScript.
//
// Each call appends one line, the operation's name and its arguments in
// decimal, separated by blanks:
//   "beginJob"  "endJob"  "selectFont 147"  "moveTo 148 48"
//   "horizontalRule 10 20 500"  "verticalRule 10 20 500"
//   "putGlyph 97 0"  (code, proportional flag)
//   "forgetCursor horizontal"  "forgetCursor both"
//   "psTextRun 0 ab" (proportional flag, then the text as it stands)
//   "psMarkStep 3"  "psMarksEnd"  "psPageComment 3" (the page's number)  "ejectPage"
// The table has every operation, so one recording serves either path; the
// code under test picks its path by settings.pclMode/psMode as always.
// selectFont updates currentFontId like the real back ends; nothing else
// touches program state (forgetCursor leaves the PCL position caches alone).
#pragma once

#include <string>
#include <vector>

#include "output/backend.h"

extern const Backend recordingBackend;

// The lines recorded since the last startRecording().
extern std::vector<std::string> recordedCalls;

// Clears the record and installs recordingBackend with setBackend.
void startRecording();
