/*
 * Settling makes one pass: the paper is stored first, then each missing layout value is computed
 * for it from a working copy of the settings, and the finished copy is checked for fit. The two
 * queries below store nothing; jobRequestsPaper gives its final answer only after settling.
 */
#include "run/paper_settling.h"

#include "base/messages.h"
#include "base/settings.h"
#include "layout/page_geometry.h"
#include "output/device.h"

namespace {

PaperChoice choiceFromSources() {
    PaperChoice choice;
    choosePaperFromSources(nullptr, settings.papersizePath.c_str(), choice);
    return choice;
}

} // namespace

void settlePaper() {
    if (settings.paperSource != PaperSource::Option) {
        PaperChoice choice = choiceFromSources();
        writableSettings.paper = choice.paper;
        writableSettings.paperSource = choice.source;
        std::string unknown = unknownPaperNotice(choice);
        if (!unknown.empty()) notice("%s", unknown.c_str());
    }
    // What no option set is made to fit the paper: the top offset first, as
    // the lines that fit depend on it.
    LayoutValues values = layoutValuesOf(settings);
    if (!settings.topGiven) {
        writableSettings.topOffset = defaultTopOffset(values, *settings.paper);
        // The copy predates this write; without the refresh, the later defaults and the fit check
        // would use the old offset.
        values.topOffset = settings.topOffset;
    }
    if (!settings.columnsGiven) {
        writableSettings.columnsPerPage = defaultColumnsPerPage(values, *settings.paper);
        values.columnsPerPage = settings.columnsPerPage;
    }
    if (!settings.linesGiven) {
        writableSettings.linesPerColumn = defaultLinesPerColumn(values, *settings.paper);
        values.linesPerColumn = settings.linesPerColumn;
    }
    // Values given by options are checked too, but only noticed, never changed.
    std::string runsOff = fitNotice(values, *settings.paper, device());
    if (!runsOff.empty()) notice("%s", runsOff.c_str());
}

bool jobRequestsPaper() {
    // Compares addresses, not dimensions: an equal copy of A4 would count as another paper.
    return settings.paper != &a4Paper() || settings.paperSource == PaperSource::Option;
}

const Paper& paperInUse() {
    if (settings.paperSource == PaperSource::Option) return *settings.paper;
    // The reference is to the paper pointed at, not to the temporary choice, which ends here.
    return *choiceFromSources().paper;
}
