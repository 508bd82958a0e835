#include "run/prescan.h"

#include "run/messages.h"
#include "run/program_exit.h"

// Placeholder until the prescan is built.
void prescanFiles() {
    report("the prescan is not built yet\n");
    endProgram(1);
}
