// Sample inputs for the layout tests.
#pragma once

#include <string>

// "prefix1\n" to "prefixN\n".
std::string numberedLines(int count, const std::string& prefix = "L");
