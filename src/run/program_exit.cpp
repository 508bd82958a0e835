#include "run/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "output/output_channel.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "run/messages.h"

namespace {

void (*exitHandler)() = nullptr;

[[noreturn]] void exitProcess(int code) { std::exit(code); }

Terminator terminator = exitProcess;

} // namespace

void installExitHandler(void (*handler)()) { exitHandler = handler; }

void setTerminator(Terminator replacement) {
    terminator = replacement != nullptr ? replacement : exitProcess;
}

void throwProgramEnded(int code) { throw ProgramEnded{code}; }

void endProgram(int code) {
    if (exitHandler != nullptr) exitHandler();
    keyboard().restore();
    // A job that did not reach its file or pipe whole is never a success.
    // The usage text and the other direct output are output like the job.
    if (directOutputFailed()) {
        notice("write error for standard output\n");
        code = 1;
    }
    if (closeChannel(code) != 0) code = 1;
    std::fflush(stdout);
    std::fflush(stderr);
    terminator(code);
    std::abort(); // a terminator that returns is a fault of its own
}
