#include "support/ghostscript_pages.h"

#include <cctype>
#include <filesystem>

std::string ghostscriptPath() {
    for (const char* candidate : {"/usr/bin/gs", "/usr/local/bin/gs", "/bin/gs"})
        if (std::filesystem::exists(candidate)) return candidate;
    return "";
}

void GhostscriptPagesTest::SetUp() {
    if (ghostscriptPath().empty())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: install the Debian package "
                        "ghostscript to run this test";
}

bool GhostscriptPage::ink(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return false;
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

namespace {

bool readPbm(const std::string& data, GhostscriptPage& page) {
    if (data.compare(0, 2, "P4") != 0) return false;
    std::size_t at = 2;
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
    page.bits = data.substr(at + 1);
    return page.width > 0 &&
           page.bits.size() >= static_cast<std::size_t>((page.width + 7) / 8 * page.height);
}

} // namespace

GhostscriptRun renderWithGhostscript(const std::string& document, const TempDir& dir) {
    std::string input = dir.write("render.ps", document);
    RunOptions options;
    options.args = {"-dSAFER",
                    "-dBATCH",
                    "-dNOPAUSE",
                    "-q",
                    "-sDEVICE=pbmraw",
                    "-r300",
                    "-sPAPERSIZE=a4",
                    "-sOutputFile=" + dir.file("render-%d.pbm"),
                    input};
    options.program = ghostscriptPath();
    GhostscriptRun result;
    result.run = runSmalltxt(options);
    for (int n = 1;; ++n) {
        std::string name = dir.file("render-" + std::to_string(n) + ".pbm");
        if (!std::filesystem::exists(name)) break;
        GhostscriptPage page;
        if (readPbm(readFile(name), page)) result.pages.push_back(page);
        std::filesystem::remove(name);
    }
    return result;
}
