// The deflate libraries side by side on page content streams like the PDF
// device's: the corpus cut into pages of two columns of 132 lines, each line
// a relative text move and a shown string, each page compressed on its own
// (a zlib stream, as a FlateDecode filter wants it). Prints, per library and
// level, the compression speed in MB/s of content, the compressed size and
// its share of the content.
//
// Build: cmake --build build --target deflate_bench; run:
// build/bench/deflate_bench [--cache DIR] [--rounds N]
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corpus.h"

namespace {

constexpr int kLinesPerColumn = 132;
constexpr int kColumns = 2;
constexpr std::size_t kCells = 80;
constexpr int kTabWidth = 3;

// One line's cells: tabs expanded, cut at the column width.
std::string cellsOf(const std::string& line) {
    std::string cells;
    for (char c : line) {
        if (cells.size() >= kCells) break;
        if (c == '\t') {
            do
                cells += ' ';
            while (cells.size() % kTabWidth != 0);
        } else {
            cells += static_cast<unsigned char>(c) < 32 ? ' ' : c;
        }
    }
    cells.resize(std::min(cells.size(), kCells));
    while (!cells.empty() && cells.back() == ' ')
        cells.pop_back();
    return cells;
}

// The content streams of the corpus's pages as the device writes them: per
// column a move to its top, then per line its cells with the ' operator
// (the next line one leading down), an empty line making the next line's
// move explicit.
std::vector<std::string> makePages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t at = 0;
    while (at < text.size()) {
        std::string page = "0.24 0 0 0.24 0 0 cm\n1 w 0 J\nBT\n/C 27 Tf 80.2963 Tz\n0 -24 TD\n";
        for (int column = 0; column < kColumns && at < text.size(); ++column) {
            page += column == 0 ? "135 3392 Td()Tj\n" : "1066 3168 Td()Tj\n";
            int skipped = 1; // pitches since the last line shown
            for (int line = 0; line < kLinesPerColumn && at < text.size(); ++line) {
                std::size_t end = text.find('\n', at);
                if (end == std::string::npos) end = text.size();
                const std::string cells = cellsOf(text.substr(at, end - at));
                at = end + 1;
                if (cells.empty()) {
                    ++skipped;
                    continue;
                }
                if (skipped > 1) page += "0 " + std::to_string(-24 * skipped) + " Td";
                page += '(';
                for (char c : cells) {
                    if (c == '(' || c == ')' || c == '\\') page += '\\';
                    page += c;
                }
                page += skipped > 1 ? ")Tj\n" : ")'\n";
                skipped = 1;
            }
        }
        page += "ET\n";
        pages.push_back(std::move(page));
    }
    return pages;
}

struct Result {
    double seconds = 0;
    std::size_t compressed = 0;
};

using Compress = std::size_t (*)(const std::string& in, std::vector<unsigned char>& out, int level);

std::size_t compressZlib(const std::string& in, std::vector<unsigned char>& out, int level) {
    uLongf size = compressBound(in.size());
    out.resize(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(in.data()), in.size(), level) !=
        Z_OK)
        return 0;
    return size;
}

std::size_t compressLibdeflate(const std::string& in, std::vector<unsigned char>& out, int level) {
    static libdeflate_compressor* compressors[13] = {};
    libdeflate_compressor*& c = compressors[level];
    if (c == nullptr) c = libdeflate_alloc_compressor(level);
    out.resize(libdeflate_zlib_compress_bound(c, in.size()));
    return libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size());
}

Result run(const std::vector<std::string>& pages, Compress compress, int level, int rounds) {
    std::vector<unsigned char> out;
    Result best;
    for (int round = 0; round < rounds; ++round) {
        std::size_t total = 0;
        auto start = std::chrono::steady_clock::now();
        for (const std::string& page : pages)
            total += compress(page, out, level);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (round == 0 || seconds < best.seconds) best = {seconds, total};
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    std::string cache = "build/bench-data";
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--cache") == 0) cache = argv[i + 1];
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    const CorpusInfo corpus = ensureCorpus(cache, "/usr/include");
    std::ifstream in(corpus.path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> pages = makePages(text);
    std::size_t content = 0;
    for (const std::string& page : pages)
        content += page.size();
    std::printf("%zu pages, %.1f MB of content, best of %d rounds\n\n", pages.size(), content / 1e6,
                rounds);
    std::printf("| library | level | MB/s | compressed MB | share |\n|---|---:|---:|---:|---:|\n");
    struct Row {
        const char* name;
        Compress compress;
        int level;
    };
    const Row rows[] = {
        {"zlib", compressZlib, 1},
        {"zlib", compressZlib, 6},
        {"zlib", compressZlib, 9},
        {"libdeflate", compressLibdeflate, 1},
        {"libdeflate", compressLibdeflate, 4},
        {"libdeflate", compressLibdeflate, 6},
        {"libdeflate", compressLibdeflate, 9},
        {"libdeflate", compressLibdeflate, 12},
    };
    for (const Row& row : rows) {
        const Result r = run(pages, row.compress, row.level, rounds);
        std::printf("| %s | %d | %.0f | %.2f | %.1f%% |\n", row.name, row.level,
                    content / 1e6 / r.seconds, r.compressed / 1e6,
                    100.0 * static_cast<double>(r.compressed) / static_cast<double>(content));
    }
    return 0;
}
