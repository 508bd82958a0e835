/*
 * Hands the command line to runProgram; a plain return exits with 0.
 */
#include "run/program_run.h"

int main(int argc, char** argv) { runProgram(argc, argv); }
