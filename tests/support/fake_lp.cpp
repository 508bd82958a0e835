/*
 * Writes the fake lp script into its own directory and reads back the files it leaves there.
 */
#include "support/fake_lp.h"

#include <filesystem>

FakeLp::FakeLp(const std::string& body) {
    // The arguments are recorded before the body runs, so they are kept even when the body exits
    // at once.
    std::string script = "#!/bin/sh\nPATH=/usr/bin:/bin\nd='" + dir_.path() + "'\n" +
                         "for a; do printf '%s\\n' \"$a\"; done > \"$d/argv\"\n" + body;
    std::string path = dir_.write("lp", script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::string FakeLp::recorded(const std::string& name) const {
    return has(name) ? readFile(dir_.file(name)) : std::string();
}

bool FakeLp::has(const std::string& name) const {
    return std::filesystem::exists(dir_.file(name));
}
