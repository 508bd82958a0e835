// The character decoder over arbitrary bytes in every set, through both of
// its ways in (a source with a look-ahead, and one byte at a time), and the
// whole-string forms. Input: one byte that picks the set, then the data.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "text/char_decoder.h"

namespace {

// The data as an input that has it all buffered: the look-ahead of `auto`
// sees up to the end.
struct WholeSource {
    const unsigned char* pos;
    const unsigned char* end;
    int next() { return pos < end ? *pos++ : -1; }
    std::size_t peek(std::size_t want) {
        auto left = static_cast<std::size_t>(end - pos);
        return left < want ? left : want;
    }
    const unsigned char* ahead() const { return pos; }
};

// `auto` that settled on the code page passes its bytes above 127 raw too.
void checkResult(int r, CharSet set) {
    bool raw = r >= 0 && r < (set == CharSet::Utf8 || set == CharSet::Latin1 ? 128 : 256);
    bool literal = r > kLiteral && r < kLiteral + 255;
    bool mark = r >= kMark && r < kMark + 0x70;
    if (!raw && !literal && !mark) fuzz::fail("result out of range", std::to_string(r));
    if (mark) {
        int composed = combineMark('e', r);
        if (composed != -1 && (composed < 1 || composed > 254))
            fuzz::fail("composed cell", std::to_string(composed));
    }
}

// Every result up to the end; a bounded count, so a decoder that never ends
// is a finding too.
std::vector<int> decodeAll(std::string_view data, CharSet set, CharDecoder& decoder) {
    startDecoding(decoder, set);
    WholeSource in{reinterpret_cast<const unsigned char*>(data.data()),
                   reinterpret_cast<const unsigned char*>(data.data()) + data.size()};
    std::vector<int> results;
    for (;;) {
        int r = readDecoded(decoder, in);
        if (r == kEndOfBytes) break;
        checkResult(r, set);
        results.push_back(r);
        if (results.size() > 2 * data.size() + 16) fuzz::fail("more results than bytes allow");
    }
    return results;
}

// One byte at a time through feedDecoder, as a reader between two buffers.
std::vector<int> feedAll(std::string_view data, CharSet set) {
    CharDecoder decoder;
    startDecoding(decoder, set);
    std::vector<int> results;
    auto take = [&](int first) {
        if (first != kNoResult) results.push_back(first);
        while (decoder.queued != 0) results.push_back(takeDecoded(decoder));
    };
    for (unsigned char b : data) take(feedDecoder(decoder, b));
    take(feedDecoder(decoder, kEndOfBytes));
    while (!results.empty() && results.back() == kEndOfBytes) results.pop_back();
    return results;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const CharSet sets[] = {CharSet::Cp437, CharSet::Utf8, CharSet::Latin1, CharSet::Auto};
    const CharSet set = sets[data[0] % 4];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    CharDecoder decoder;
    const std::vector<int> results = decodeAll(bytes, set, decoder);
    if (decoder.invalidBytes < 0 || decoder.invalidBytes > static_cast<int64_t>(bytes.size()) ||
        decoder.replacedChars < 0 || decoder.replacedChars > static_cast<int64_t>(bytes.size()))
        fuzz::fail("counts beyond the input");

    // No byte below 128 is ever lost or changed: the raw results are exactly
    // the input's ASCII bytes, in order (every byte in cp437, and in an
    // `auto` input that settled on the code page).
    const bool allRaw = decoder.reading == CharSet::Cp437;
    if (set == CharSet::Auto && decoder.reading == CharSet::Auto) {
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 128) fuzz::fail("auto left unsettled");
    }
    std::string raw;
    for (int r : results)
        if (r < kLiteral) raw += static_cast<char>(r);
    std::string expected;
    for (char c : bytes)
        if (allRaw || static_cast<unsigned char>(c) < 128) expected += c;
    if (raw != expected) fuzz::fail("raw bytes lost or changed");

    if (set == CharSet::Utf8 && (decoder.invalidBytes == 0) != isValidUtf8(bytes))
        fuzz::fail("invalid bytes disagree with isValidUtf8");
    // Without a look-ahead both ways in must agree.
    if (set != CharSet::Auto && feedAll(bytes, set) != results)
        fuzz::fail("feeding byte by byte decodes differently");

    DecodeCounts counts;
    std::string text = decodeText(bytes, set, &counts);
    if (counts.invalidBytes > static_cast<int64_t>(bytes.size())) fuzz::fail("decodeText counts");
    (void)decodeFileName(bytes, set);
    return 0;
}
