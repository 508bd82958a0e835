// The one end of the program: every exit, from main or from deep inside a
// pass, goes through endProgram.
//
// State: the exit handler (freeFileList once the run installs it), the
// job's output end (the output channel's, which the run installs) and the
// terminator, which is std::exit in the program and a throw in tests.
// Callers: every module that must stop the run.
#pragma once

// Thrown by the test terminator so that a test can catch the end of the run.
struct ProgramEnded {
    int code;
};

// Runs the exit handler, restores the terminal, flushes and closes the
// redirected output or hands the job to the print queue (a failure there
// turns the code into 1), flushes the standard streams and ends the program
// with the code. After a stop signal the job is abandoned instead and the
// program ends by the signal.
[[noreturn]] void endProgram(int code);

// Installs the stop signals (platform/stop_signals) with endProgram as what
// their safe points do: a recorded signal ends the run as an error does,
// then by the signal (exit status 128 + n in tests).
void installStopSignalEnd();

// How the end of the program reaches the job's output: give the job up
// (after a stop signal) and close it with the run's code, nonzero when the
// output failed. The run installs the output channel's; without one there
// is no output to end.
struct OutputEnd {
    void (*abandon)() = nullptr;
    int (*close)(int code) = nullptr;
};
void installOutputEnd(const OutputEnd& end);

// The clean-up that runs first at every end; nullptr for none.
void installExitHandler(void (*handler)());

// What finally ends the process; the default calls std::exit. A replacement
// must not return.
using Terminator = void (*)(int code);
void setTerminator(Terminator terminator);

// The terminator that tests install: throws ProgramEnded{code}.
[[noreturn]] void throwProgramEnded(int code);
