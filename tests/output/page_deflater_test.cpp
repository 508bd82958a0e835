// Pages compressed on worker threads come back in the order given, each
// inflating to its own data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/page_deflater.h"
#include "support/pdf_structure.h"

namespace {

// Distinct data of distinct sizes, so that a result handed back out of
// order cannot pass for the right one.
std::string pageData(int index) {
    std::string data;
    for (int line = 0; line < 50 + (index * 37) % 200; ++line)
        data +=
            "0 -24 TD(line " + std::to_string(line) + " of page " + std::to_string(index) + ")Tj\n";
    return data;
}

std::string inflated(const std::vector<unsigned char>& stream) {
    std::string file = "%PDF-1.7\n1 0 obj\n<</Length " + std::to_string(stream.size()) +
                       "/Filter/FlateDecode>>\nstream\n";
    file.append(stream.begin(), stream.end());
    file += "\nendstream\nendobj\n";
    const std::size_t xref = file.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010d 00000 n \n", 9);
    file += "xref\n0 2\n0000000000 65535 f \n" + std::string(entry) +
            "trailer\n<</Size 2/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    const PdfStructure pdf = checkPdfStructure(file);
    EXPECT_TRUE(pdf.ok()) << pdf.error;
    return pdf.ok() ? pdf.object(1)->decoded : std::string{};
}

TEST(PageDeflater, HandsPagesBackInTheOrderGivenWhateverTheThreads) {
    PageDeflater deflater;
    int given = 0, taken = 0;
    std::string buffer;
    // More pages than the ring holds, taken back now and then as the
    // device does: when the ring is full, and whatever is done.
    while (taken < 40) {
        if (given < 40 && !deflater.full()) {
            buffer = pageData(given++);
            deflater.submit(buffer);
            EXPECT_TRUE(buffer.empty());
            continue;
        }
        ASSERT_FALSE(deflater.empty());
        EXPECT_EQ(inflated(deflater.oldest()), pageData(taken)) << taken;
        deflater.pop();
        ++taken;
    }
    EXPECT_TRUE(deflater.empty());
}

TEST(PageDeflater, TallPagesInFlightAreHeldToTheBudget) {
    PageDeflater deflater;
    int given = 0;
    std::string buffer;
    while (!deflater.full()) {
        buffer.assign(700 * 1024, static_cast<char>('a' + given++));
        deflater.submit(buffer);
    }
    // 512 KiB of them at most before the oldest must be taken back: one.
    EXPECT_EQ(given, 1);
    deflater.oldest();
    deflater.pop();
    EXPECT_FALSE(deflater.full());
}

TEST(PageDeflater, CompressesAtOnceAsOnTheThreads) {
    const std::string data = pageData(7);
    std::vector<unsigned char> now;
    deflateNow(data, now);
    PageDeflater deflater;
    std::string buffer = data;
    deflater.submit(buffer);
    EXPECT_EQ(deflater.oldest(), now);
}

} // namespace
