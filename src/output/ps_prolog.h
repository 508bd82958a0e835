// The fixed text of every PostScript document: the prolog, which defines the
// short page operators and builds the re-encoded fonts PropDos (Helvetica)
// and FixedDos (Courier-Bold), and the setup, which scales the page to dots.
//
// State: constant data. Callers: the PostScript back end's beginJob.
#pragma once

// The 90 prolog lines, from "%%BeginProlog" to "%%EndProlog", each ended by
// a line feed.
extern const char kPsProlog[];

// The 6 setup lines, from "%%BeginSetup" to "0 setlinecap ", each ended by a
// line feed.
extern const char kPsSetup[];
