// Throughput of the character decoder alone, in MB/s of input: plain ASCII
// and a UTF-8 text with accents, box drawing, Greek, punctuation, CJK and
// emoji, each read the way the line reader is to read them (plain ASCII
// straight from the buffer while the decoder is idle) and byte by byte,
// beside a plain copy of the bytes into cells as the floor.
//
// Build: cmake --build build --target char_decoder_bench; run:
// build/char_decoder_bench [MiB per text, default 64].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/char_decoder.h"

namespace {

std::string makeText(std::size_t size, bool ascii) {
    const std::string asciiLine = "    for (int i = 0; i < count; ++i) total += cells[i]; // sum\n";
    const std::string utf8Lines[] = {
        "Gr\u00FC\u00DFe, caf\u00E9 \u2014 \u201Cquoted\u201D \u2192 arrow, na\u00EFve r\u00F4le\n",
        "\u251C\u2500\u2500 src\n\u2502   \u2514\u2500\u2500 main.c\n",
        "\u03B1 + \u03B2 \u2264 \u03C0 \u00B1 \u03A3 \u2026 \u00B2\n",
        "    int x = 42; /* plain ASCII keeps most lines */\n",
        "\u4E2D\u6587 \U0001F600 \u0141\u00F3d\u017A e\u0301\n",
    };
    std::string out;
    std::size_t i = 0;
    while (out.size() < size)
        out += ascii ? asciiLine : utf8Lines[i++ % 5];
    out.resize(size);
    return out;
}

// A buffer of the input layer's size, refilled from the text.
struct Source {
    const std::string& text;
    std::size_t block;
    std::size_t pos = 0;
    std::size_t end = 0;
    const unsigned char* base() const {
        return reinterpret_cast<const unsigned char*>(text.data());
    }
    int next() {
        if (pos == end) {
            if (pos == text.size()) return -1;
            end = std::min(text.size(), pos + block);
        }
        return static_cast<unsigned char>(text[pos++]);
    }
    std::size_t peek(std::size_t want) {
        end = std::min(text.size(), std::max(end, pos + want));
        return end - pos;
    }
    const unsigned char* ahead() const { return base() + pos; }
    const unsigned char* aheadEnd() const { return base() + end; }
    void consumeTo(const unsigned char* p) { pos = static_cast<std::size_t>(p - base()); }
};

struct Run {
    double seconds;
    unsigned long sum; // keeps the work from being optimised away
};

template <class Body> Run timed(Body body) {
    const auto start = std::chrono::steady_clock::now();
    const unsigned long sum = body();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return {d.count(), sum};
}

unsigned long decode(const std::string& text, CharSet set, bool asciiFastPath) {
    CharDecoder decoder;
    startDecoding(decoder, set);
    Source in{text, 64 * 1024};
    std::vector<unsigned char> cells(4096);
    std::size_t n = 0;
    unsigned long sum = 0;
    for (;;) {
        if (n > cells.size() - 600) {
            sum += cells[n / 2];
            n = 0;
        }
        if (asciiFastPath && decoderIdle(decoder)) {
            const unsigned char* p = in.ahead();
            const unsigned char* stop = std::min(in.aheadEnd(), p + 512);
            for (; p < stop && *p < 128; ++p)
                cells[n++] = *p;
            in.consumeTo(p);
        }
        const int r = readDecoded(decoder, in);
        if (r == kEndOfBytes) break;
        cells[n++] = static_cast<unsigned char>(r);
    }
    return sum + static_cast<unsigned long>(decoder.replacedChars);
}

unsigned long copy(const std::string& text) {
    std::vector<unsigned char> cells(4096);
    unsigned long sum = 0;
    std::size_t n = 0;
    for (unsigned char b : text) {
        if (n == cells.size()) {
            sum += cells[n / 2];
            n = 0;
        }
        cells[n++] = b;
    }
    return sum;
}

void report(const char* what, const std::string& text, Run run) {
    std::printf("%-40s %8.0f MB/s  (%lu)\n", what, text.size() / run.seconds / 1e6, run.sum);
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    for (bool ascii : {true, false}) {
        const std::string text = makeText(mib << 20, ascii);
        std::printf("%s, %zu MiB\n", ascii ? "plain ASCII" : "UTF-8 text", mib);
        report("  copy of the bytes", text, timed([&] { return copy(text); }));
        for (CharSet set : {CharSet::Utf8, CharSet::Auto}) {
            const char* name = set == CharSet::Utf8 ? "utf8" : "auto";
            std::string label = std::string("  ") + name + ", ASCII from the buffer";
            report(label.c_str(), text, timed([&] { return decode(text, set, true); }));
            label = std::string("  ") + name + ", every byte through readDecoded";
            report(label.c_str(), text, timed([&] { return decode(text, set, false); }));
        }
    }
}
