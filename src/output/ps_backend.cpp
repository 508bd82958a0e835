/*
 * Fills the PostScript Backend table with functions that send no output and keep no state:
 * beginJob reports a message and returns 1, and the others return at once.
 */
#include "output/ps_backend.h"

#include "run/messages.h"

// Placeholder until the PostScript back end is built: a job cannot be begun.
namespace ps {
int beginJob() {
    report("PostScript output is not built yet\n");
    // Nothing was opened before this nonzero result, so there is nothing to undo.
    return 1;
}
void endJob() {}
void selectFont(int16_t) {}
void moveTo(int16_t, int16_t) {}
void horizontalRule(int16_t, int16_t, int16_t) {}
void verticalRule(int16_t, int16_t, int16_t) {}
void putPsChar(int) {}
void psTextRun(int16_t, const char*) {}
void psMarkStep(int16_t) {}
void psMarksEnd() {}
void psPageComment() {}
void ejectPage() {}
} // namespace ps

// The header's extern declaration gives this const table external linkage. putGlyph is null: test
// it before calling.
const Backend psBackend = {
    .beginJob = ps::beginJob,
    .endJob = ps::endJob,
    .selectFont = ps::selectFont,
    .moveTo = ps::moveTo,
    .horizontalRule = ps::horizontalRule,
    .verticalRule = ps::verticalRule,
    .putGlyph = nullptr,
    .psTextRun = ps::psTextRun,
    .psMarkStep = ps::psMarkStep,
    .psMarksEnd = ps::psMarksEnd,
    .psPageComment = ps::psPageComment,
    .ejectPage = ps::ejectPage,
};
