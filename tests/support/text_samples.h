// Sample inputs for the layout tests.
#pragma once

#include <string>

// "prefix1\n" to "prefixN\n".
std::string numberedLines(int count, const std::string& prefix = "L");

// The usage text as -h shows it: src/run/usage.txt with the paper in use
// where its mark # stands.
std::string shownUsageText(const std::string& paper = "a4");
