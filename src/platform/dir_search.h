// The program's own directory, where a configuration file may lie beside
// it (file patterns are the disk's: disk_interface.h).
//
// State: none. Callers: the program run.
#pragma once

#include <string>

// The directory of the running executable; argv0 is the fallback.
std::string executableDirectory(const char* argv0);
