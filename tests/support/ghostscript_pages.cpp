/*
 * Turns PostScript and PDF documents into bitmaps by running installed renderers, and measures the
 * ink on them. Each render function writes the document into the caller's directory, runs its tool
 * there and lets collectPages read the numbered PBM files through readPbm. Pages keep the packed
 * rows of the file, and the measuring and turning code reads them through ink(), so the bit order
 * is decoded in one place.
 */
#include "support/ghostscript_pages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

std::string installedTool(const std::string& name) {
    for (const char* directory : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
        if (std::filesystem::exists(directory + name)) return directory + name;
    return "";
}

void GhostscriptPagesTest::SetUp() {
    // Skipping in SetUp keeps the test body from running, so no test tries to start a program with
    // an empty path.
    if (ghostscriptPath().empty())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: install the Debian package "
                        "ghostscript to run this test";
}

std::string ghostscriptPath() {
    return installedTool("gs");
}

RunResult runTool(const std::string& path, std::vector<std::string> args) {
    RunOptions options;
    options.args = std::move(args);
    options.program = path;
    return runSmalltxt(options);
}

bool GhostscriptPage::ink(int column, int row) const {
    // Outside the page there is no ink, so inkIn may be given a box that reaches over an edge.
    if (column < 0 || row < 0 || column >= width || row >= height) return false;
    // Rows are padded to whole bytes. At width 10 a row takes 2 bytes, so column 9 of row 1 is in
    // byte 1 * 2 + 1 = 3, at shift 7 - 1 = 6.
    auto byte = static_cast<unsigned char>(bits[row * ((width + 7) / 8) + column / 8]);
    return ((byte >> (7 - column % 8)) & 1) != 0;
}

int GhostscriptPage::inkIn(int left, int top, int right, int bottom) const {
    int count = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            count += ink(column, row) ? 1 : 0;
    return count;
}

bool readPbm(const std::string& data, GhostscriptPage& page) {
    if (data.compare(0, 2, "P4") != 0) return false;
    std::size_t at = 2;
    // Skips white space and # comments, then reads digits. A comment is left at its LF, which the
    // next pass skips as white space.
    auto number = [&]() {
        while (at < data.size() &&
               (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#')) {
            if (data[at] == '#')
                at = data.find('\n', at);
            else
                ++at;
        }
        int value = 0;
        while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])))
            value = value * 10 + (data[at++] - '0');
        return value;
    };
    page.width = number();
    page.height = number();
    // One white-space byte parts the height from the rows. Skipping more could swallow picture
    // bytes that happen to equal a space or an LF.
    page.bits = data.substr(at + 1);
    return page.width > 0 &&
           page.bits.size() >= static_cast<std::size_t>((page.width + 7) / 8 * page.height);
}

namespace {

// The pages a renderer wrote as render-1.pbm, render-2.pbm, ... (removed).
void collectPages(const TempDir& dir, GhostscriptRun& result) {
    // Stops at the first number without a file. Removing each file keeps a later, shorter run in
    // the same directory from picking up old pages. A file that readPbm refuses is removed too but
    // adds no page.
    for (int n = 1;; ++n) {
        std::string name = dir.file("render-" + std::to_string(n) + ".pbm");
        if (!std::filesystem::exists(name)) break;
        GhostscriptPage page;
        if (readPbm(readFile(name), page)) result.pages.push_back(page);
        std::filesystem::remove(name);
    }
}

} // namespace

GhostscriptRun renderWithGhostscript(const std::string& document, const TempDir& dir,
                                     const std::string& paper, int dpi) {
    std::string input = dir.write("render.ps", document);
    GhostscriptRun result;
    // Without -dNOPAUSE and -dBATCH Ghostscript would wait after each page and stay at its prompt
    // after the last one.
    result.run = runTool(ghostscriptPath(), {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q",
                                             "-sDEVICE=pbmraw", "-r" + std::to_string(dpi),
                                             "-sPAPERSIZE=" + paper,
                                             "-sOutputFile=" + dir.file("render-%d.pbm"), input});
    collectPages(dir, result);
    return result;
}

GhostscriptRun renderWithPdftoppm(const std::string& document, const TempDir& dir, int dpi) {
    std::string input = dir.write("render.pdf", document);
    GhostscriptRun result;
    // The last argument is a prefix: pdftoppm adds "-1.pbm" and so on, which gives the names
    // collectPages looks for.
    result.run = runTool(installedTool("pdftoppm"),
                         {"-mono", "-r", std::to_string(dpi), input, dir.file("render")});
    collectPages(dir, result);
    return result;
}

GhostscriptPage turnedClockwise(const GhostscriptPage& page) {
    GhostscriptPage turned;
    turned.width = page.height;
    turned.height = page.width;
    const int rowBytes = (turned.width + 7) / 8;
    turned.bits.assign(static_cast<std::size_t>(rowBytes * turned.height), '\0');
    for (int row = 0; row < page.height; ++row)
        for (int column = 0; column < page.width; ++column)
            if (page.ink(column, row)) {
                // The top row becomes the right-hand column. On a page 3 dots high, the top left
                // dot (0, 0) moves to x = 2, y = 0, the top right corner.
                const int x = page.height - 1 - row, y = column;
                turned.bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |=
                    static_cast<char>(0x80 >> (x % 8));
            }
    return turned;
}

PageInk pageInk(const GhostscriptPage& page) {
    // The box starts inside out, so the first dot sets all four edges: a lone dot at column 5, row
    // 7 gives left = right = 5 and top = bottom = 7. On a blank page left stays at the width and
    // top at the height.
    PageInk ink{0, page.width, page.height, -1, -1};
    for (int row = 0; row < page.height; ++row)
        for (int column = 0; column < page.width; ++column)
            if (page.ink(column, row)) {
                ++ink.dots;
                ink.left = std::min(ink.left, column);
                ink.right = std::max(ink.right, column);
                ink.top = std::min(ink.top, row);
                ink.bottom = std::max(ink.bottom, row);
            }
    return ink;
}
