// Renders PostScript documents with Ghostscript (Debian package
// ghostscript) into black-and-white pages at 300 dpi, for tests that check
// where the ink lands; and runs the other installed tools those tests use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"

// The path of an installed program (gs, psselect, pdfinfo...), or empty
// when it is not installed.
std::string installedTool(const std::string& name);
// The interpreter's path, or empty when it is not installed.
std::string ghostscriptPath();
// Runs an installed program with the arguments, in a clean environment.
RunResult runTool(const std::string& path, std::vector<std::string> args);

struct GhostscriptPage {
    int width = 0;
    int height = 0;
    std::string bits; // PBM rows of (width + 7) / 8 bytes, most significant bit first
    bool ink(int column, int row) const;
    // Black dots in the inclusive box.
    int inkIn(int left, int top, int right, int bottom) const;
};

// Reads a raw PBM picture (P4), as Ghostscript's pbmraw device and
// pdftoppm -mono write it; false when it is none.
bool readPbm(const std::string& data, GhostscriptPage& page);

struct GhostscriptRun {
    RunResult run;
    std::vector<GhostscriptPage> pages;
};

// Interprets the document (gs -dSAFER -dBATCH -dNOPAUSE) in the directory,
// on the paper unless the document asks for its own.
GhostscriptRun renderWithGhostscript(const std::string& document, const TempDir& dir,
                                     const std::string& paper = "a4", int dpi = 300);

// Renders a PDF document with pdftoppm (Debian package poppler-utils) into
// black-and-white pages at dpi, each page as its viewer shows it (turned by
// its /Rotate); documents of fewer than ten pages (pdftoppm pads the page
// numbers of longer ones).
GhostscriptRun renderWithPdftoppm(const std::string& document, const TempDir& dir, int dpi);

// The page as a viewer turning it a quarter clockwise shows it.
GhostscriptPage turnedClockwise(const GhostscriptPage& page);

// The black dots of a page and the box that holds them (inclusive; empty:
// right and bottom -1).
struct PageInk {
    int dots = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
};
PageInk pageInk(const GhostscriptPage& page);

// A fixture whose tests are skipped, with the reason, when Ghostscript is
// not installed.
class GhostscriptPagesTest : public ::testing::Test {
  protected:
    void SetUp() override;
};
