// The fixed text of every PostScript document: the prolog, which defines the
// short page operators, the setup, which builds the re-encoded fonts PropDos
// (Helvetica) and FixedDos (Courier-Bold), and the start of each page's
// setup, which saves the state and scales the page to dots.
//
// State: constant data. Callers: the PostScript driver's beginJob.
#pragma once

// The 90 prolog lines, from "%%BeginProlog" to "%%EndProlog", each ended by
// a line feed.
extern const char kPsProlog[];

// The two setup lines that re-encode the fonts, each ended by a line feed;
// the driver adds "%%BeginSetup", the paper's feature and "%%EndSetup".
extern const char kPsSetup[];

// "%%BeginPageSetup", the save and the scale, line width and cap, each line
// ended by a line feed; the driver adds the page's turn, its font and
// "%%EndPageSetup".
extern const char kPsPageSetup[];
