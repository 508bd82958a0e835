// A stand-in for the spooler's lp (or another of its clients, lpstat or
// lpoptions): a shell script in a directory of its own (put that directory
// first on PATH) that records its arguments and then does what the case
// asks: read the job, fail, or go away unread.
#pragma once

#include <string>

#include "support/run_binary.h"

// Bodies of the script; $d is its directory.
// Reads the whole job into "input", reports a request id, marks "submitted".
inline constexpr const char* kLpSubmits =
    "cat > \"$d/input\" || exit 9\n"
    "echo 'request id is fake-1 (1 file(s))'\n"
    ": > \"$d/submitted\"\n";
// Reads the whole job, then refuses it the way lp does for an unknown queue.
inline constexpr const char* kLpRefuses =
    "cat > \"$d/input\"\n"
    "echo 'lp: Error - The printer or class does not exist.' >&2\n"
    "exit 1\n";
// Ends at once without reading, with success or with a failure.
inline constexpr const char* kLpLeavesAtOnce = "exit 0\n";
inline constexpr const char* kLpFailsAtOnce = "echo 'lp: Error - no input' >&2\nexit 3\n";

// Bodies of a stand-in lpoptions: what it lists of a raw queue, of a queue
// with a driver, and nothing at all (no scheduler).
inline constexpr const char* kLpoptionsRaw =
    "echo \"copies=1 printer-make-and-model='Local Raw Printer' printer-state=3\"\n";
inline constexpr const char* kLpoptionsDriver =
    "echo \"copies=1 printer-make-and-model='Generic PostScript Printer' printer-state=3\"\n";
inline constexpr const char* kLpoptionsSilent = "exit 0\n";

class FakeLp {
public:
    // The script is named `program`; a second one can be added beside it.
    explicit FakeLp(const std::string& body, const std::string& program = "lp");
    // Adds another client beside the first: it records its arguments as
    // "<program>.argv".
    void add(const std::string& program, const std::string& body) const;
    // The directory that holds the script, for PATH.
    const std::string& directory() const { return dir_.path(); }
    // What the script recorded under that name; empty when nothing.
    std::string recorded(const std::string& name) const;
    bool has(const std::string& name) const;

private:
    TempDir dir_;
};
