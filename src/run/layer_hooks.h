// What the run hands the layers below it, which may not call up into it:
// the end of the job's output at the program's end, and the questions
// about the printer (the retry after a problem, the turn-over pause).
//
// State: none of its own; it installs into base/program_exit and the
// output channel. Callers: the program run at its start, and the tests'
// and fuzz targets' set-up.
#pragma once

void installLayerHooks();
