// The whole-job run and its promises, shared by the targets that make jobs:
// the run ends with exit code 0 or 1, and a job it calls a success is well
// formed: PCL that the test-side decoder reads without a problem,
// PostScript whose strings are balanced, with only printable ASCII after
// the setup, and its trailer; PDF that the test-side structural checker
// finds sound.
//
// Callers: job_fuzzer, option_mix_fuzzer.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

// Runs the program with these arguments (the program's name first) into a
// memory sink and checks the result; a broken promise is a finding.
void runJobAndCheck(std::vector<std::string> args);

} // namespace fuzz
