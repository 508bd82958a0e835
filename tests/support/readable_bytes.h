// Job bytes in a form a failure message can show: ESC as "<ESC>", other
// bytes outside 32 to 126 as their decimal code in angle brackets.
//
// Callers: the byte-level tests of the drivers and the font download.
#pragma once

#include <string>
#include <string_view>

std::string readable(std::string_view bytes);
