// What each device sends to name a paper of the table (base/papers), and
// where the paper comes from: -p<paper> over the environment variable
// PAPERSIZE over the first word of /etc/papersize (the libpaper convention)
// over A4.
//
// State: none. Callers: settling calls choosePaper once and reports what it
// returns (an option error for -p, a notice for the others); the PCL driver
// sends pclPageSizeCommand after the reset, the PostScript driver writes
// the media comments and the page size feature.
#pragma once

#include <string>

#include "base/papers.h"

// ESC &l#A, the page size command.
std::string pclPageSizeCommand(const Paper& paper);
// "%%DocumentMedia: A4 595 842 0 () ()" and a line feed.
std::string psDocumentMediaComment(const Paper& paper);
// "%%BoundingBox: 0 0 595 842" and a line feed: the whole sheet, portrait
// also in landscape, since the document turns its pages itself.
std::string psBoundingBoxComment(const Paper& paper);
// The page size request of the setup, "%%BeginFeature: *PageSize A4" to
// "%%EndFeature". It resets the page's coordinates, so it goes first in
// the setup, before the scale; an interpreter without setpagedevice skips
// it.
std::string psPageSizeFeature(const Paper& paper);

struct PaperChoice {
    const Paper* paper = &kPapers[0];
    PaperSource source = PaperSource::Default;
    // A name from PAPERSIZE or the file that is no paper (A4 is used), and
    // where it came from; empty when there was none.
    std::string unknownName;
    PaperSource unknownSource = PaperSource::Default;
    std::string papersizePath; // the file consulted, for the notice
};

// Chooses the paper. optionWord is the text after -p, nullptr without -p;
// environmentWord PAPERSIZE's value, nullptr when it is not defined;
// fileWord the file's first word, nullptr when it has none. A value of
// blanks counts as not given. Returns false when optionWord names no paper:
// an option error, which the caller reports (paperOptionError).
bool choosePaper(const char* optionWord, const char* environmentWord, const char* fileWord,
                 PaperChoice& choice);

// The first word of the paper file (lines beginning with # are comments)
// within its first 4 KiB; empty when it is no readable regular file or
// holds none there.
std::string papersizeFileWord(const char* path);

// choosePaper over the real sources: PAPERSIZE and the file at path.
bool choosePaperFromSources(const char* optionWord, const char* papersizePath, PaperChoice& choice);

// "*** unknown paper: <word> (known papers: a4, letter, legal)" and a line
// feed; the caller adds the usage hint and ends with exit code 1.
std::string paperOptionError(const char* word);
// The notice for an unknown name from PAPERSIZE or the file, e.g.
// "unknown paper "b5" in PAPERSIZE, printing on a4" and a line feed; empty
// when the choice has none.
std::string unknownPaperNotice(const PaperChoice& choice);
