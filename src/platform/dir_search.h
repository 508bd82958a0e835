// File patterns: the regular files that a pattern names, in the order the
// system's pattern expansion delivers them.
//
// State: none. Callers: the file list.
#pragma once

#include <string>
#include <vector>

// The regular files (after following links) matched by a pattern; a name
// that is itself an existing regular file matches just that file.
std::vector<std::string> findFiles(const std::string& pattern);

// True when a readable regular file exists at the path.
bool isReadableFile(const std::string& path);

// The directory of the running executable; argv0 is the fallback.
std::string executableDirectory(const char* argv0);
