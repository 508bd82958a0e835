/*
 * Writes executable shell scripts that stand in for spooler programs and reads back the files they
 * leave in their shared directory.
 */
#include "support/fake_lp.h"

#include <filesystem>

namespace {

// The script sets its own PATH so that cat is found even when the caller's PATH holds only this
// directory. Arguments go one to a line, and each run overwrites the last record.
std::string script(const std::string& dir, const std::string& argvFile, const std::string& body) {
    return "#!/bin/sh\nPATH=/usr/bin:/bin\nd='" + dir + "'\n" +
           "for a; do printf '%s\\n' \"$a\"; done > \"$d/" + argvFile + "\"\n" + body;
}

} // namespace

FakeLp::FakeLp(const std::string& body, const std::string& program) {
    std::string path = dir_.write(program, script(dir_.path(), "argv", body));
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

void FakeLp::add(const std::string& program, const std::string& body) const {
    std::string path = dir_.write(program, script(dir_.path(), program + ".argv", body));
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::string FakeLp::recorded(const std::string& name) const {
    return has(name) ? readFile(dir_.file(name)) : std::string();
}

bool FakeLp::has(const std::string& name) const {
    return std::filesystem::exists(dir_.file(name));
}
