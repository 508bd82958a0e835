// The program's whole run, from start-up to the exit: options from SMALLTXT
// and the command line, the file list, the settling of dependent settings,
// the prescan, the first input and the job.
//
// State: the settings record and the file list.
// Callers: main.
#pragma once

// Runs the program; every path ends it through endProgram.
[[noreturn]] void runProgram(int argc, char** argv);

// The phases, in their order (tests drive them one by one).
void startUp(const char* argv0);
void readArguments(int argc, char** argv);
void settleSettings();
void runPrescan();
void openFirstInput();
[[noreturn]] void runJob();

// A command-line argument that is an option word rather than a file pattern.
bool isOptionArgument(const char* argument);
