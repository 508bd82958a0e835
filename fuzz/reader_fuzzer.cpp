// The line reader, in text mode and in every dump mode, over arbitrary bytes
// and settings. Input: eight bytes of settings, then the data. One setting
// puts filler in front of the data so that it meets the end of the input
// buffer at any place, inside a line or a pair of CR and LF; the reader
// starts behind the filler, as after lines that ended exactly there. Each
// input is read twice, the usual way and through the general reader alone,
// and the lines must agree.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "fuzz_support.h"
#include "output/device.h"
#include "platform/text_file.h"
#include "text/line_reader.h"
#include "text/text_line.h"

namespace {

constexpr std::size_t kSettingBytes = 8;

void applySettings(const uint8_t* s) {
    const char radixes[] = {0, 'X', 'x', 'o', 'b'};
    writableSettings.dumpMode = radixes[s[0] % 5];
    writableSettings.dumpDots = (s[0] / 5) & 1;
    writableSettings.inputOpenMode = settings.dumpMode != 0 ? "rb" : "r";
    const Device& chosen = *kDevices[(s[1] & 1) % kDeviceCount];
    writableSettings.printerModel = chosen.modelWord != nullptr ? chosen.modelWord : "";
    writableSettings.fontsShowEveryCode = chosen.showsEveryCode;
    writableSettings.proportional = settings.dumpMode == 0 ? (s[1] >> 1) & 1 : 0;
    writableSettings.formFeedSkipsLine = (s[1] >> 2) & 1;
    writableSettings.ctrlZEndsFile = (s[1] >> 3) & 1;
    writableSettings.wrapMode = static_cast<int16_t>(((s[1] >> 4) % 3) - 1);
    writableSettings.columnWidth = static_cast<int16_t>(1 + (s[2] | (s[3] & 1) << 8) % 511);
    writableSettings.columnWidthDots = wrap16(settings.columnWidth * 13);
    writableSettings.tabWidth = static_cast<int16_t>(1 + s[4] % 16);
    useDevice(chosen);
}

// How many bytes stand in front of the data: none, or all but s[6] of a
// buffer's worth, so the data start s[6] bytes before its end.
std::size_t fillerLength(const uint8_t* s) {
    return (s[5] & 1) == 0 ? 0 : kInputBufferSize - s[6];
}

// Fills the buffer and steps over the filler, which holds no byte that text
// mode changes; reading it line by line would cost the fuzzer thousands of
// lines per input.
void skipFiller(InputFile& file, std::size_t length) {
    if (length == 0) return;
    if (peekInput(file, length) < length) fuzz::fail("the filler is not buffered");
    file.pos += length;
}

void checkLine(const TextLine& line, const OverstrikeList& overstrikes, int16_t result) {
    std::size_t cells = ::strnlen(line.text, kTextLineStorage);
    if (cells > static_cast<std::size_t>(kTextLineCells)) fuzz::fail("line without its end");
    // A dump line is full (0) or the last one.
    bool known = settings.dumpMode != 0 ? result == 0 || result == kInputEnded
                                        : result == kLineFeedEnd || result == kCarriageReturnEnd ||
                                              result == kFormFeedEnd || result == kInputEnded;
    if (!known) fuzz::fail("result code", std::to_string(result));
    if (settings.dumpMode != 0) return;
    for (std::size_t i = 0; i < cells; ++i) {
        auto c = static_cast<unsigned char>(line.text[i]);
        if (c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 127)
            fuzz::fail("a control character in a cell", std::to_string(c));
    }
    std::size_t strikes = ::strnlen(overstrikes.overstrikeChars, kOverstrikeCharsStorage);
    if (strikes > static_cast<std::size_t>(kOverstrikeLimit)) fuzz::fail("overstrikes without end");
    for (std::size_t i = 0; i < strikes; ++i) {
        int cell = overstrikes.overstrikeCells[i];
        if (cell < 1 || cell > kTextLineCells) fuzz::fail("overstrike cell", std::to_string(cell));
    }
}

// Every line of the input behind the filler, checked: each line's result,
// length, overstrike count, cells and overstrikes one after another in
// bytes, each line starting at its offset in starts (one string for all
// keeps the fuzzer's time for the reader).
struct Lines {
    std::string bytes;
    std::vector<std::size_t> starts;
};

template <class T> void appendRaw(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void readAll(std::size_t size, std::size_t filler, bool generalOnly, Lines& lines) {
    useGeneralReaderOnly(generalOnly);
    if (!openInputStream("input")) fuzz::fail("cannot open the input");
    skipFiller(*reading.inputStream, filler);
    TextLine line;
    OverstrikeList overstrikes;
    // Every line but a wrapped one takes a byte at least; a wrapped line
    // takes a cell's worth.
    const std::size_t limit = 2 * (size - filler) + 16;
    for (;;) {
        if (lines.starts.size() > limit) fuzz::fail("the reader does not come to the end");
        int16_t result = readLine(line, overstrikes);
        checkLine(line, overstrikes, result);
        int strikes = 0;
        while (strikes < kOverstrikeLimit && overstrikes.overstrikeChars[strikes] != '\0')
            ++strikes;
        lines.starts.push_back(lines.bytes.size());
        appendRaw(lines.bytes, result);
        appendRaw(lines.bytes, line.length);
        appendRaw(lines.bytes, strikes);
        lines.bytes.append(line.text, static_cast<std::size_t>(line.length));
        for (int i = 0; i < strikes; ++i) {
            appendRaw(lines.bytes, overstrikes.overstrikeCells[i]);
            lines.bytes += overstrikes.overstrikeChars[i];
        }
        if (result == kInputEnded) break;
    }
    closeInputStream();
    useGeneralReaderOnly(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kSettingBytes) return 0;
    const fuzz::InputScope scope;
    applySettings(data);
    const std::size_t filler = fillerLength(data);
    std::string bytes(filler, 'a');
    bytes.append(reinterpret_cast<const char*>(data + kSettingBytes), size - kSettingBytes);
    const std::size_t length = bytes.size();
    fuzz::writeFile("input", std::move(bytes));
    // The same input read the usual way and through the general reader
    // alone: the short ways must take every line exactly as it would.
    static Lines usual, general;
    for (Lines* lines : {&usual, &general}) {
        lines->bytes.clear();
        lines->starts.clear();
    }
    readAll(length, filler, false, usual);
    readAll(length, filler, true, general);
    if (usual.starts.size() != general.starts.size())
        fuzz::fail("line count by the short ways", std::to_string(usual.starts.size()) +
                                                       " against " +
                                                       std::to_string(general.starts.size()));
    // Each line says its own length: the first byte that differs is in the
    // first line that differs.
    if (usual.bytes != general.bytes) {
        const auto differs = std::mismatch(usual.bytes.begin(), usual.bytes.end(),
                                           general.bytes.begin(), general.bytes.end())
                                 .first -
                             usual.bytes.begin();
        const auto line = std::upper_bound(usual.starts.begin(), usual.starts.end(),
                                           static_cast<std::size_t>(differs)) -
                          usual.starts.begin();
        fuzz::fail("line by the short ways", std::to_string(line));
    }
    return 0;
}
