// The characters that the IBM PC character set (code page 437) shows for its
// codes, as Unicode (the table is the program's own, output/code_page_437.h).
#pragma once

#include "output/code_page_437.h"

// The character as UTF-8, for the drawings' comments.
#include <string>
std::string utf8(char32_t character);
