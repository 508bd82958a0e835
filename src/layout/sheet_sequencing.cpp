#include "layout/sheet_sequencing.h"

#include "run/messages.h"
#include "run/program_exit.h"

// Placeholder until page composition is built.
void printSheets() {
    report("page composition is not built yet\n");
    endProgram(1);
}
