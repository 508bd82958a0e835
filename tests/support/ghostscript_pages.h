// Renders PostScript documents with Ghostscript (Debian package
// ghostscript) into black-and-white pages at 300 dpi on A4, for tests that
// check where the ink lands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"

// The interpreter's path, or empty when it is not installed.
std::string ghostscriptPath();

struct GhostscriptPage {
    int width = 0;
    int height = 0;
    std::string bits; // PBM rows of (width + 7) / 8 bytes, most significant bit first
    bool ink(int column, int row) const;
    // Black dots in the inclusive box.
    int inkIn(int left, int top, int right, int bottom) const;
};

struct GhostscriptRun {
    RunResult run;
    std::vector<GhostscriptPage> pages;
};

// Interprets the document (gs -dSAFER -dBATCH -dNOPAUSE) in the directory.
GhostscriptRun renderWithGhostscript(const std::string& document, const TempDir& dir);

// A fixture whose tests are skipped, with the reason, when Ghostscript is
// not installed.
class GhostscriptPagesTest : public ::testing::Test {
  protected:
    void SetUp() override;
};
