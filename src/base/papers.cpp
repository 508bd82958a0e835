/*
 * Looks papers up in kPapers by name, ignoring the case of ASCII letters, and derives rectangles
 * in dots from an entry. The paper pointers and references returned lead into that constant table,
 * so nobody frees them.
 */
#include "base/papers.h"

namespace {

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i])) return false;
    return true;
}

} // namespace

const Paper* findPaper(std::string_view name) {
    for (const Paper& paper : kPapers)
        if (sameName(name, paper.name)) return &paper;
    return nullptr;
}

const Paper& a4Paper() {
    // Relies on A4 staying the first entry of kPapers.
    return kPapers[0];
}

std::string knownPaperNames() {
    std::string names;
    for (const Paper& paper : kPapers)
        names += (names.empty() ? "" : ", ") + std::string(paper.name);
    return names;
}

SheetBox sheetBox(const Paper& paper, bool landscape) {
    if (landscape) return {0, 0, paper.heightDots, paper.widthDots};
    return {0, 0, paper.widthDots, paper.heightDots};
}

// The edge comes off after turning: landscape A4 runs from 50, 50 to 3458, 2430.
SheetBox printableArea(const Paper& paper, bool landscape) {
    SheetBox sheet = sheetBox(paper, landscape);
    return {sheet.x0 + kUnprintableEdge, sheet.y0 + kUnprintableEdge, sheet.x1 - kUnprintableEdge,
            sheet.y1 - kUnprintableEdge};
}
