// What the fuzz targets share: silent stand-ins for the console, the
// keyboard and the clock, a reset of every module state between inputs, the
// end of the program caught as ProgramEnded (as the tests catch it), a
// memory disk for inputs that must be files, and the way a target reports a
// broken promise.
//
// Callers: every target under fuzz/, from LLVMFuzzerTestOneInput.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_exit.h"

namespace fuzz {

// Installs the stand-ins, the memory disk and the throwing terminator once,
// then restores every module state to its start and empties the disk.
void startInput();

// startInput when made and again when it goes: what an input allocated is
// released before it ends, or libFuzzer, seeing more allocations than
// releases, would search the heap for a leak after every input. One at the
// top of every input.
class InputScope {
  public:
    InputScope() { startInput(); }
    ~InputScope() { startInput(); }
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;
};

// Runs the callable; its exit code when it ended the program, -1 when it
// returned.
template <class Body> int exitCodeOf(Body&& body) {
    try {
        body();
    } catch (const ProgramEnded& ended) {
        return ended.code;
    }
    return -1;
}

// Puts a file of these bytes on the memory disk, replacing what was there;
// it is the only disk the program sees.
void writeFile(const std::string& path, std::string bytes);

// Splits at every separator; the pieces may be empty.
std::vector<std::string> split(std::string_view data, char separator);

// Reports a broken promise with the target's words and aborts, which the
// fuzzer records as a finding with the input.
[[noreturn]] void fail(const char* what, const std::string& detail = "");

} // namespace fuzz
