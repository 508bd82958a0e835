// The characters that the IBM PC character set (code page 437) shows for its
// codes, as Unicode: the symbols of the control codes 1 to 31 and the
// characters of 128 to 254.
#pragma once

// The Unicode character of a code from 1 to 31 or 32 to 254.
char32_t cp437Character(int code);

// The character as UTF-8, for the drawings' comments.
#include <string>
std::string utf8(char32_t character);
