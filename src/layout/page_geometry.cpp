#include "layout/page_geometry.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/settings.h"
#include "layout/sheet_sequencing.h"
#include "fonts/prop_widths.h"

namespace {

constexpr int kCell = kFixedCellWidth;  // [dots]
// From the composer's geometry [dots].
constexpr int kHeaderDrop = 4, kFooterDrop = 12, kNumberGap = 2, kRightNumberGap = 32,
              kSeparatorGap = 7;

// One kind of side the job prints.
struct Side {
    int originX; // pageOriginX [dots]
    int top;     // topOffset [dots]
    bool even;   // even layout: mirrored decorations
    bool usesEvenOffset;
};

bool landscape(const LayoutValues& v) {
    return v.orientation == 'l';
}

// One or two kinds of side, in the order the job prints them.
struct Sides {
    std::array<Side, 2> kinds{};
    std::size_t count = 0;
    void push_back(const Side& side) { kinds[count++] = side; }
    std::size_t size() const { return count; }
    const Side* begin() const { return kinds.data(); }
    const Side* end() const { return kinds.data() + count; }
};

Sides sidesOf(const LayoutValues& v) {
    Sides sides;
    bool always = v.evenLayoutAlways != 0;
    if (v.evenSidesOnly == 0) // the first pass
        sides.push_back({always ? v.evenOffset : v.oddOffset, v.topOffset, always, always});
    if (v.evenSidesOnly != 0 || (v.twoSided != 0 && v.oddSidesOnly == 0)) {
        Side even{v.oddOffset, v.topOffset, v.twoSided != 0 || always, false};
        if (landscape(v))
            even.top = v.evenOffset;
        else
            even.originX = v.evenOffset, even.usesEvenOffset = true;
        if (always) even.originX = v.evenOffset, even.usesEvenOffset = true;
        sides.push_back(even);
    }
    return sides;
}

int numberDigits(const LayoutValues& v) {
    if (v.lineNumberDigits > 0) return v.lineNumberDigits;
    if (v.lineNumbering >= 0) return 5;
    int widest = v.linesPerColumn / -v.lineNumbering * -v.lineNumbering;
    return static_cast<int>(std::to_string(std::max(widest, 1)).size());
}

// The marks of a layout's columns, each given to visit as it is made;
// visit returns false to stop: no mark is made after that.
template <class Visit> struct ColumnMarks {
    const LayoutValues& v;
    SheetPlacement at;
    InkExtent text, label;
    Visit& visit;
    int digits = v.lineNumbering != 0 ? numberDigits(v) : 0;
    bool stopped = false;

    void add(MarkKind kind, int column, bool even, SheetBox box) {
        if (stopped) return;
        stopped = !visit(MarkExtent{kind,
                                    static_cast<int16_t>(column),
                                    even,
                                    {box.x0 + at.dx, box.y0, box.x1 + at.dx, box.y1}});
    }
    // Text from x over width dots on the baselines first to last.
    SheetBox textBox(int x, int width, int first, int last, const InkExtent& ink) const {
        return {x - ink.left, first - ink.above + at.dy, x + width + ink.right,
                last + ink.below + at.dy};
    }
    // Rules from (x0, y0) to (x1, y1), the last dot included.
    SheetBox ruleBox(int x0, int y0, int x1, int y1) const {
        return {x0 - at.ruleSpread, y0 + at.ruleDy - at.ruleSpread, x1 + 1 + at.ruleSpread,
                y1 + 1 + at.ruleDy + at.ruleSpread};
    }
    void frame(int column, const Side& side, int x, int w) {
        int y0 = side.top, y1 = (v.linesPerColumn + 1) * v.linePitch + side.top;
        if (v.frameStyle >= 2) add(MarkKind::Frame, column, side.even, ruleBox(x, y0, x + w, y1));
        if (v.frameStyle == 1 && column > 1) {
            int x7 = x - kSeparatorGap;
            add(MarkKind::Frame, column, side.even, ruleBox(x7, y0, x7, y1 - 1));
        }
    }
    void labels(int column, const Side& side, int x, int w) {
        int level = v.headerLevel;
        int header = side.top + kHeaderDrop;
        int footer = (v.linesPerColumn + 2) * v.linePitch + side.top + kFooterDrop;
        // Struck twice, one dot apart; aligned to the frame's edge.
        if (level == 1 || level >= 3)
            add(MarkKind::Header, column, side.even, textBox(x, w + 1, header, header + 1, label));
        if (level >= 2)
            add(MarkKind::Footer, column, side.even, textBox(x, w + 1, footer, footer + 1, label));
    }
    void numbers(int column, const Side& side, int x, int first, int last) {
        if (v.lineNumbering == 0) return;
        int outer = side.even ? v.columnsPerPage : 1;
        if (v.lineNumbering < 0 && column != outer) return;
        int width = kCell * digits;
        int nx = side.even ? x + v.columnWidth * kCell + kRightNumberGap : x - kNumberGap - width;
        add(MarkKind::LineNumbers, column, side.even, textBox(nx, width, first, last, text));
    }
    void column(int column, const Side& side) {
        int x = columnX(static_cast<int16_t>(column), v.columnWidth, v.lineNumbering,
                        static_cast<int16_t>(side.originX));
        int w = v.columnWidth * kCell + 2 * kCell;
        int first = 2 * v.linePitch + side.top;
        int last = (v.linesPerColumn + 1) * v.linePitch + side.top;
        // A proportional line may pass the column by one cell's excess.
        int width = v.columnWidth * kCell + (v.proportional != 0 ? kCell : 0);
        add(MarkKind::Text, column, side.even, textBox(x + kCell, width, first, last, text));
        frame(column, side, x, w);
        labels(column, side, x, w);
        numbers(column, side, x, first, last);
    }
};

// Every mark of the layout, in order, to visit (see ColumnMarks), until
// visit returns false.
template <class Visit>
void visitExtents(const LayoutValues& v, const Paper& paper, const Device& device, Visit visit) {
    const SheetPlacement at = device.placement(paper, landscape(v));
    const InkExtent text = v.glyphFont != 0 ? device.wholeRepertoireInk : device.textInk;
    ColumnMarks<Visit> columns{v, at, text, device.labelInk, visit};
    for (const Side& side : sidesOf(v))
        for (int column = 1; column <= v.columnsPerPage && !columns.stopped; ++column)
            columns.column(column, side);
}

enum class Edge { Top, Bottom, Left, Right };

bool passes(const MarkExtent& m, const SheetBox& area, Edge edge) {
    return (edge == Edge::Top && m.box.y0 < area.y0) ||
           (edge == Edge::Bottom && m.box.y1 > area.y1) ||
           (edge == Edge::Left && m.box.x0 < area.x0) || (edge == Edge::Right && m.box.x1 > area.x1);
}

// Whether no mark passes that edge of the printable area; the marks are
// made only up to the first that does.
bool keepsWithin(const LayoutValues& v, const Paper& paper, const Device& device, Edge edge) {
    const SheetBox area = device.printableArea(paper, landscape(v));
    bool within = true;
    visitExtents(v, paper, device, [&](const MarkExtent& m) {
        within = !passes(m, area, edge);
        return within;
    });
    return within;
}

// The option word when its value, applied, keeps the layout within the
// edge; empty when it would not (a value wrapped past 16 bits, a layout
// that the value moves past another limit): no advice beats wrong advice.
template <class Apply>
std::string verified(std::string word, const LayoutValues& v, const Paper& paper,
                     const Device& device, Edge edge, Apply apply) {
    LayoutValues applied = v;
    apply(applied);
    return keepsWithin(applied, paper, device, edge) ? word : std::string();
}

// The smallest box holding every box added; all 0 before the first.
struct Bounds {
    bool any = false;
    SheetBox box{};
    void add(const SheetBox& b) {
        if (!any) box = b;
        any = true;
        box.x0 = std::min(box.x0, b.x0), box.y0 = std::min(box.y0, b.y0);
        box.x1 = std::max(box.x1, b.x1), box.y1 = std::max(box.y1, b.y1);
    }
};

// Lines only move the bottom: what runs off the top is the top offset's.
// As the bounds of all marks, which are 0 when there is none.
bool fitsAbove(const LayoutValues& v, const Paper& paper, const Device& device) {
    const SheetBox area = device.printableArea(paper, landscape(v));
    bool any = false;
    bool fits = true;
    visitExtents(v, paper, device, [&](const MarkExtent& m) {
        any = true;
        fits = m.box.y1 <= area.y1;
        return fits;
    });
    return any ? fits : 0 <= area.y1;
}

// "1 dot", "5 dots".
std::string dots(int count) {
    return std::to_string(count) + (count == 1 ? " dot" : " dots");
}

std::string paperLabel(const Paper& paper, bool turned) {
    return std::string(paper.name) + (turned ? " in landscape" : "");
}

std::string markName(const MarkExtent& mark) {
    std::string column = "column " + std::to_string(mark.column);
    switch (mark.kind) {
    case MarkKind::LineNumbers:
        return "the line numbers of " + column + " pass";
    case MarkKind::Header:
        return "the header of " + column + " passes";
    case MarkKind::Footer:
        return "the footer of " + column + " passes";
    default:
        return column + " passes";
    }
}

// The largest n from 1 to most for which holds(n) is true, 0 if none; holds
// must be true up to some n and false beyond it.
template <class Holds> int16_t largestThatHolds(int most, Holds holds) {
    // Nothing holds, the usual case of a page far too wide, in one test.
    if (most < 1 || !holds(1)) return 0;
    int found = 0;
    int low = 1;
    int high = most;
    while (low <= high) {
        const int n = low + (high - low) / 2;
        if (holds(n)) {
            found = n;
            low = n + 1;
        } else {
            high = n - 1;
        }
    }
    return static_cast<int16_t>(found);
}

// The widest column width with which every column fits across; 0 if none.
// A narrower column never reaches further right, so the widths are halved
// (a page of thousands of columns costs a few layouts, not hundreds).
int16_t widestColumnThatFits(LayoutValues v, const Paper& paper, const Device& device) {
    SheetBox area = device.printableArea(paper, landscape(v));
    // The rightmost edge, 0 at least, within the area's right edge.
    return largestThatHolds(v.columnWidth, [&](int width) {
        v.columnWidth = static_cast<int16_t>(width);
        return 0 <= area.x1 && keepsWithin(v, paper, device, Edge::Right);
    });
}

// The right edge of each column's marks, by column number (index 0 unused;
// 0 for a column without marks), in one pass over the marks.
struct ColumnRights {
    std::vector<int> right;
    explicit ColumnRights(const LayoutValues& v)
        : right(static_cast<std::size_t>(std::max<int>(v.columnsPerPage, 0)) + 1, 0) {}
    void add(const MarkExtent& m) {
        if (m.column >= 1 && static_cast<std::size_t>(m.column) < right.size())
            right[static_cast<std::size_t>(m.column)] =
                std::max(right[static_cast<std::size_t>(m.column)], m.box.x1);
    }
};

// How many columns from the first fit across.
int columnsThatFit(const LayoutValues& v, const ColumnRights& rights, const SheetBox& area) {
    int columns = 0;
    while (columns < v.columnsPerPage &&
           rights.right[static_cast<std::size_t>(columns) + 1] <= area.x1)
        ++columns;
    return columns;
}

// What the notice says of a layout, gathered in one pass over its marks:
// the mark each edge's line names (the first of those that reach furthest
// past the top and the left edge; past the right edge the one of the
// lowest column, the furthest in it), the bounds of all marks and each
// column's right edge.
struct NoticeMarks {
    SheetBox area;
    Bounds bounds;
    std::optional<MarkExtent> top, left, right;
    ColumnRights rights;

    NoticeMarks(const LayoutValues& v, const SheetBox& printable) : area(printable), rights(v) {}
    bool add(const MarkExtent& m) {
        bounds.add(m.box);
        const int above = area.y0 - m.box.y0;
        if (above > 0 && (!top || above > area.y0 - top->box.y0)) top = m;
        const int leftOver = area.x0 - m.box.x0;
        if (leftOver > 0 && (!left || leftOver > area.x0 - left->box.x0)) left = m;
        if (m.box.x1 > area.x1 &&
            (!right || m.column < right->column ||
             (m.column == right->column && m.box.x1 > right->box.x1)))
            right = m;
        rights.add(m);
        return true;
    }
};

std::string rightEdgeLine(const LayoutValues& v, const Paper& paper, const Device& device,
                          const NoticeMarks& marks) {
    const SheetBox& area = marks.area;
    if (!marks.right) return "";
    const MarkExtent* worst = &*marks.right;
    const int columns = columnsThatFit(v, marks.rights, area);
    std::string line = markName(*worst) + " the right edge of the printable area of " +
                       paperLabel(paper, landscape(v)) + " by " + dots(worst->box.x1 - area.x1);
    std::vector<std::string> fits;
    if (columns >= 1) {
        std::string word = verified("-s" + std::to_string(columns), v, paper, device, Edge::Right,
                                    [&](LayoutValues& w) { w.columnsPerPage = wrap16(columns); });
        if (!word.empty()) fits.push_back(word);
    }
    if (int16_t width = widestColumnThatFits(v, paper, device); width >= 1) {
        std::string word = verified("-c" + std::to_string(width), v, paper, device, Edge::Right,
                                    [&](LayoutValues& w) { w.columnWidth = width; });
        if (!word.empty()) fits.push_back(word);
    }
    if (!fits.empty()) line += "; " + fits[0] + (fits.size() > 1 ? " or " + fits[1] : "") + " fits";
    return line + "\n";
}

// The end of a notice line: the offset option that fits, when an option
// can hold it (offsets are 16-bit) and, applied, keeps the layout within
// the edge (a page wider than the coordinates hold wraps its columns, and
// no offset fits them).
std::string offsetThatFits(const char* option, int offset, const LayoutValues& v,
                           const Paper& paper, const Device& device, Edge edge) {
    if (offset > 32767 || offset < -32768) return "\n";
    const auto value = static_cast<int16_t>(offset);
    std::string word = verified(option + std::to_string(offset), v, paper, device, edge,
                                [&](LayoutValues& w) {
                                    if (option[1] == 'e') w.evenOffset = value;
                                    if (option[1] == 'o') w.oddOffset = value;
                                    if (option[1] == 'u') w.topOffset = value;
                                });
    return word.empty() ? "\n" : "; " + word + " fits\n";
}

std::string leftEdgeLine(const LayoutValues& v, const Paper& paper, const Device& device,
                         const NoticeMarks& marks) {
    const SheetBox& area = marks.area;
    if (!marks.left) return "";
    const MarkExtent* worst = &*marks.left;
    int over = area.x0 - worst->box.x0;
    bool even = worst->evenSide && (v.evenLayoutAlways != 0 || !landscape(v));
    int offset = (even ? v.evenOffset : v.oddOffset) + over;
    return markName(*worst) + " the left edge of the printable area of " +
           paperLabel(paper, landscape(v)) + " by " + dots(over) +
           offsetThatFits(even ? "-e" : "-o", offset, v, paper, device, Edge::Left);
}

std::string topEdgeLine(const LayoutValues& v, const Paper& paper, const Device& device,
                        const NoticeMarks& marks) {
    const SheetBox& area = marks.area;
    if (!marks.top) return "";
    const MarkExtent* worst = &*marks.top;
    int over = area.y0 - worst->box.y0;
    // In landscape the even sides take their top offset from -e.
    bool even = worst->evenSide && landscape(v) && v.twoSided != 0;
    int offset = (even ? v.evenOffset : v.topOffset) + over;
    std::string what = markName(*worst);
    return what.substr(0, what.rfind(' ')) + " runs " + dots(over) +
           " above the printable area of " + paperLabel(paper, landscape(v)) +
           offsetThatFits(even ? "-e" : "-u", offset, v, paper, device, Edge::Top);
}

std::string bottomEdgeLine(const LayoutValues& v, const Paper& paper, const Device& device,
                           const NoticeMarks& marks) {
    const SheetBox& area = marks.area;
    const SheetBox& bounds = marks.bounds.box;
    if (bounds.y1 <= area.y1) return "";
    std::string line = std::to_string(v.linesPerColumn) + " lines need " +
                       dots(bounds.y1 - area.y1) + " more than the printable area of " +
                       paperLabel(paper, landscape(v)) + " holds";
    int16_t fit = mostLinesThatFitEvery(v, paper);
    if (fit >= 1) {
        std::string word = verified("-l" + std::to_string(fit), v, paper, device, Edge::Bottom,
                                    [&](LayoutValues& w) { w.linesPerColumn = fit; });
        if (!word.empty()) line += "; " + word + " fits";
    }
    return line + "\n";
}

} // namespace

LayoutValues layoutValuesOf(const PrintSettings& s) {
    LayoutValues v;
    static_cast<PrintSettings&>(v) = s;
    // Both sides in one pass lay out the sides the two passes do.
    v.twoSided = s.twoSided || s.duplex;
    return v;
}

std::vector<MarkExtent> layoutExtents(const LayoutValues& v, const Paper& paper,
                                      const Device& device) {
    std::vector<MarkExtent> marks;
    // Text, frame, header, footer and line numbers at most, per column.
    marks.reserve(sidesOf(v).size() * static_cast<std::size_t>(std::max<int>(v.columnsPerPage, 0)) *
                  5);
    visitExtents(v, paper, device, [&](const MarkExtent& m) {
        marks.push_back(m);
        return true;
    });
    return marks;
}

SheetBox layoutBounds(const std::vector<MarkExtent>& marks) {
    Bounds bounds;
    for (const MarkExtent& m : marks)
        bounds.add(m.box);
    return bounds.box;
}

// Every column after the first ends as low as the second (the first has no
// rule before it), and fewer lines never end lower: two columns are
// measured, the count as it stands first (it fits on most papers), then
// halved.
int16_t mostLinesThatFit(const LayoutValues& values, const Paper& paper, const Device& device) {
    LayoutValues v = values;
    v.columnsPerPage = std::min<int16_t>(values.columnsPerPage, 2);
    if (values.linesPerColumn >= 1 && fitsAbove(v, paper, device)) return values.linesPerColumn;
    return largestThatHolds(values.linesPerColumn, [&](int lines) {
        v.linesPerColumn = static_cast<int16_t>(lines);
        return fitsAbove(v, paper, device);
    });
}

int16_t mostLinesThatFitEvery(const LayoutValues& values, const Paper& paper) {
    int16_t most = values.linesPerColumn;
    for (int i = 0; i < kDeviceCount; ++i)
        most = std::min(most, mostLinesThatFit(values, paper, *kDevices[i]));
    return most;
}

int16_t defaultLinesPerColumn(const LayoutValues& values, const Paper& paper) {
    return std::max<int16_t>(mostLinesThatFitEvery(values, paper), 1);
}

// No mark's top depends on its column, and the second column has every
// kind of mark a later one has (a rule before it, the even sides' line
// numbers of the outer column): two columns are measured.
int16_t defaultTopOffset(const LayoutValues& values, const Paper& paper) {
    LayoutValues v = values;
    v.topOffset = 0;
    v.columnsPerPage = std::min<int16_t>(values.columnsPerPage, 2);
    // In landscape the even sides of two-sided printing take their top
    // from -e; -u does not move them.
    const bool evenTopOwn = landscape(v) && v.twoSided != 0;
    int over = 0;
    for (int i = 0; i < kDeviceCount; ++i) {
        const Device& device = *kDevices[i];
        const SheetBox area = device.printableArea(paper, landscape(v));
        visitExtents(v, paper, device, [&](const MarkExtent& m) {
            if (!(m.evenSide && evenTopOwn)) over = std::max(over, area.y0 - m.box.y0);
            return true;
        });
    }
    return static_cast<int16_t>(std::min(over, 32767));
}

int16_t defaultColumnsPerPage(const LayoutValues& values, const Paper& paper) {
    if (!landscape(values)) return values.columnsPerPage;
    LayoutValues v = values;
    // More columns than cells across can never fit.
    int widest = 0;
    for (int i = 0; i < kDeviceCount; ++i)
        widest = std::max(widest, kDevices[i]->printableArea(paper, true).x1);
    v.columnsPerPage = static_cast<int16_t>(
        std::min(widest / (std::max<int>(v.columnWidth, 1) * kCell) + 1, 32767));
    int fit = v.columnsPerPage;
    for (int i = 0; i < kDeviceCount; ++i) {
        const Device& device = *kDevices[i];
        ColumnRights rights(v);
        visitExtents(v, paper, device, [&](const MarkExtent& m) {
            rights.add(m);
            return true;
        });
        fit = std::min(fit, columnsThatFit(v, rights, device.printableArea(paper, true)));
    }
    return static_cast<int16_t>(std::max(fit, 1));
}

std::string fitNotice(const LayoutValues& v, const Paper& paper, const Device& device) {
    NoticeMarks marks(v, device.printableArea(paper, landscape(v)));
    visitExtents(v, paper, device, [&](const MarkExtent& m) { return marks.add(m); });
    return topEdgeLine(v, paper, device, marks) + bottomEdgeLine(v, paper, device, marks) +
           leftEdgeLine(v, paper, device, marks) + rightEdgeLine(v, paper, device, marks);
}
