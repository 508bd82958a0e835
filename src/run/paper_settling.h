// The paper of the job, settled once the options are known: where it comes
// from (-p over PAPERSIZE over the paper file over A4), what fits it of the
// settings no option gave (the top offset without -u, the columns of a
// landscape page without -s, the lines per column without -l), and the
// notice of a layout that runs off its printable area.
//
// State: writes settings.paper, paperSource, topOffset, columnsPerPage and
// linesPerColumn.
// Callers: settling in the program run; the usage text names the paper.
#pragma once

#include "output/paper_sizes.h"

// Chooses the paper unless -p did, reports an unknown name from PAPERSIZE or
// the paper file once, sets the defaults that fit it, and reports once what
// of the layout runs off the printable area.
void settlePaper();

// Whether the job asks the printer for its paper: when it is not A4 or -p
// named it. A4 from anywhere else is what jobs always were, byte for byte.
bool jobRequestsPaper();

// The paper in use, for the usage text, which may come before settling:
// without -p it reads the sources as settling will.
const Paper& paperInUse();
