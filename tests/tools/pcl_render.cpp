// pcl_render: decodes a PCL job as smalltxt writes it, prints what it holds
// (fonts, pages, problems) and writes chosen pages as PBM pictures, and as
// PNG when netpbm's pnmtopng is installed.
//
//   pcl_render [-p 1,3] [-o prefix] [-r x,y,w,h] [-z n] [-g font] [--png] job.pcl
//
// -p   the pages to write (1-based; default all)
// -o   the file name prefix (default: the job's name); pages are prefix-N.pbm
// -r   the region in logical dots (default: the letter page, 2550 x 3300 or
//      3300 x 2550 in landscape, from 0,0)
// -z   enlarge every dot to n x n (default 1)
// -g   instead of pages, write a sheet of every glyph of the font with that ID
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "support/pcl_decoder.h"

namespace {

struct Options {
    std::string input;
    std::string prefix;
    std::set<int> pages;
    bool region = false;
    int x = 0, y = 0, width = 0, height = 0;
    int zoom = 1;
    int glyphFont = 0;
    bool png = false;
};

[[noreturn]] void usage(const std::string& why) {
    std::cerr << "pcl_render: " << why << "\n"
              << "usage: pcl_render [-p 1,3] [-o prefix] [-r x,y,w,h] [-z n] [-g font] [--png] "
                 "job.pcl\n";
    std::exit(2);
}

std::vector<int> numbers(const std::string& text) {
    std::vector<int> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            values.push_back(std::stoi(item));
        } catch (const std::exception&) {
            usage("not a number: " + item);
        }
    }
    return values;
}

Options parseArguments(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(word + " needs a value");
            return argv[++i];
        };
        if (word == "-p") {
            for (int n : numbers(value()))
                o.pages.insert(n);
        } else if (word == "-o") {
            o.prefix = value();
        } else if (word == "-r") {
            std::vector<int> r = numbers(value());
            if (r.size() != 4 || r[2] <= 0 || r[3] <= 0) usage("-r wants x,y,w,h");
            o.region = true;
            o.x = r[0], o.y = r[1], o.width = r[2], o.height = r[3];
        } else if (word == "-z") {
            std::vector<int> z = numbers(value());
            if (z.size() != 1 || z[0] < 1 || z[0] > 32) usage("-z wants 1 to 32");
            o.zoom = z[0];
        } else if (word == "-g") {
            std::vector<int> g = numbers(value());
            if (g.size() != 1) usage("-g wants a font ID");
            o.glyphFont = g[0];
        } else if (word == "--png") {
            o.png = true;
        } else if (!word.empty() && word[0] == '-') {
            usage("unknown option " + word);
        } else if (o.input.empty()) {
            o.input = word;
        } else {
            usage("one job at a time");
        }
    }
    if (o.input.empty()) usage("no job named");
    if (o.prefix.empty()) o.prefix = o.input;
    return o;
}

// Enlarges a 1-bit region of a page into a PBM by repeating every dot.
std::string zoomedPbm(const pcltest::PageBitmap& page, int x0, int y0, int width, int height,
                      int zoom) {
    if (zoom == 1) return page.pbm(x0, y0, width, height);
    int outWidth = width * zoom;
    std::string out =
        "P4\n" + std::to_string(outWidth) + " " + std::to_string(height * zoom) + "\n";
    for (int y = 0; y < height; ++y) {
        std::string row((outWidth + 7) / 8, '\0');
        for (int x = 0; x < outWidth; ++x)
            if (page.dot(x0 + x / zoom, y0 + y))
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        for (int i = 0; i < zoom; ++i)
            out += row;
    }
    return out;
}

void writePicture(const std::string& name, const std::string& pbm, bool png) {
    std::ofstream(name + ".pbm", std::ios::binary) << pbm;
    std::cout << "wrote " << name << ".pbm\n";
    if (!png) return;
    std::string command = "pnmtopng '" + name + ".pbm' > '" + name + ".png'";
    if (std::system(command.c_str()) == 0) {
        std::cout << "wrote " << name << ".png\n";
    } else {
        std::cerr << "pcl_render: pnmtopng failed (is netpbm installed?)\n";
    }
}

// Every glyph of a font side by side in rows of 16, upright, on a grid of
// 48-dot cells with the baseline 36 dots down.
pcltest::PageBitmap glyphSheet(const pcltest::Font& font, int& width, int& height) {
    pcltest::PageBitmap sheet;
    int count = static_cast<int>(font.glyphs.size());
    width = 16 * 48;
    height = ((count + 15) / 16) * 48;
    for (int i = 0; i < count; ++i) {
        pcltest::Glyph g = font.glyphs[i];
        if (g.descriptor.orientation == 1) g = pcltest::turnUpright(g);
        int x = (i % 16) * 48 + 8;
        int baseline = (i / 16) * 48 + 40;
        for (int row = 0; row < g.descriptor.height; ++row)
            for (int col = 0; col < g.descriptor.width; ++col)
                if (g.dot(row, col))
                    sheet.set(x + g.descriptor.leftOffset + col,
                              baseline - g.descriptor.topOffset + row);
    }
    return sheet;
}

void summarize(const pcltest::PclJob& job) {
    for (const pcltest::Font& font : job.fonts)
        std::cout << "font " << font.id << ": " << font.glyphs.size() << " glyphs"
                  << (font.permanent ? ", permanent" : "") << "\n";
    int number = 0;
    for (const pcltest::Page& page : job.pages) {
        std::cout << "page " << ++number << (page.landscape ? " (landscape)" : "") << ": "
                  << page.glyphs.size() << " glyphs, " << page.rules.size() << " rules, "
                  << page.bitmap.inkTotal() << " black dots";
        if (page.bitmap.inkOutside() > 0)
            std::cout << ", " << page.bitmap.inkOutside() << " outside the canvas";
        std::cout << "\n";
    }
    for (const std::string& problem : job.problems)
        std::cout << "problem: " << problem << "\n";
}

} // namespace

int main(int argc, char** argv) {
    Options o = parseArguments(argc, argv);
    std::ifstream in(o.input, std::ios::binary);
    if (!in) usage("cannot read " + o.input);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pcltest::PclJob job = pcltest::decodePcl(bytes);
    summarize(job);

    if (o.glyphFont != 0) {
        const pcltest::Font* font = job.font(o.glyphFont);
        if (font == nullptr) usage("no font " + std::to_string(o.glyphFont) + " in the job");
        int width = 0, height = 0;
        pcltest::PageBitmap sheet = glyphSheet(*font, width, height);
        writePicture(o.prefix + "-font" + std::to_string(o.glyphFont),
                     zoomedPbm(sheet, 0, 0, width, height, o.zoom), o.png);
        return job.problems.empty() ? 0 : 1;
    }
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        if (!o.pages.empty() && o.pages.count(number) == 0) continue;
        const pcltest::Page& page = job.pages[i];
        int width = o.region ? o.width : page.landscape ? 3300 : 2550;
        int height = o.region ? o.height : page.landscape ? 2550 : 3300;
        writePicture(o.prefix + "-" + std::to_string(number),
                     zoomedPbm(page.bitmap, o.x, o.y, width, height, o.zoom), o.png);
    }
    return job.problems.empty() ? 0 : 1;
}
