// The character set the locale names, the default when no -C is given: the
// first non-empty of LC_ALL, LC_CTYPE and LANG, read as variables (so that
// a locale that is not installed still counts). Its codeset, the part
// after the "." and before any "@", decides: UTF-8 (any case, with or
// without the hyphen) gives `auto`, ISO-8859-1 or CP1252 `latin1`, and
// anything else (C, POSIX, no variable at all) `cp437`, the bytes.
//
// State: none. Callers: the program run's settling.
#pragma once

#include "text/char_decoder.h"

// The set of these variable values; nullptr or empty counts as not set.
CharSet charSetOfLocale(const char* lcAll, const char* lcCtype, const char* lang);

// The set of the process environment's locale variables.
CharSet localeCharSet();
