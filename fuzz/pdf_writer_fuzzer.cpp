// The PDF device's operations in any order, with any coordinates and any
// bytes, into a memory sink: every document must be sound (the test-side
// structural checker: header, objects at their offsets, streams that
// inflate, trailer), with as many pages as were begun. Input: a byte of job
// flags (bit 0 landscape, bit 1 the glyph font, bits 2-3 the paper), then
// operations, each a byte whose low three bits choose it and whose
// arguments follow. A job that opened no page has one blank page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "output/output_channel.h"
#include "output/paper_sizes.h"
#include "output/pdf_device.h"
#include "support/pdf_structure.h"

namespace {

struct Reader {
    std::string_view data;
    uint8_t byte() {
        if (data.empty()) return 0;
        const auto value = static_cast<uint8_t>(data.front());
        data.remove_prefix(1);
        return value;
    }
    int16_t number() { return static_cast<int16_t>(byte() | byte() << 8); }
    std::string_view bytes(std::size_t most) {
        const std::size_t count = std::min<std::size_t>(byte() % (most + 1), data.size());
        const std::string_view taken = data.substr(0, count);
        data.remove_prefix(count);
        return taken;
    }
};

// Runs the operations; returns the pages begun.
int32_t runOperations(Reader& in) {
    int32_t pages = 0;
    while (!in.data.empty()) {
        const uint8_t op = in.byte();
        switch (op & 7) {
        case 0:
            pdf::beginPage(in.number());
            ++pages;
            break;
        case 1:
            pdf::endPage();
            break;
        case 2:
        case 3: {
            const int16_t x = in.number(), y = in.number();
            const std::string_view text = in.bytes(255);
            if (pages == 0) break; // text is drawn on a page
            if ((op & 7) == 2)
                pdf::textLine(x, y, (op & 8) != 0, text.data(), static_cast<int>(text.size()));
            else
                pdf::putGlyph(x, y, text.empty() ? 'x' : static_cast<unsigned char>(text[0]),
                              (op & 8) != 0);
            break;
        }
        case 4: {
            const int16_t x = in.number(), y = in.number(), length = in.number();
            if (pages == 0) break;
            if (op & 8)
                pdf::horizontalRule(x, y, length);
            else
                pdf::verticalRule(x, y, length);
            break;
        }
        case 5: {
            const int16_t x = in.number(), y = in.number();
            const int16_t first = static_cast<int16_t>(in.byte()), count = in.byte() % 64;
            const int16_t step = static_cast<int16_t>(in.byte() % 9);
            const int16_t previous = static_cast<int16_t>(in.byte() % 4);
            if (pages == 0) break;
            pdf::putMarkStretch(x, y, first, static_cast<int16_t>(first + count), step, previous);
            break;
        }
        case 6:
            if (pages > 0) pdf::marksEnd();
            break;
        case 7:
            pdf::fileStart(std::string(in.bytes(40)));
            break;
        }
    }
    return pages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const fuzz::InputScope scope;
    Reader in{std::string_view(reinterpret_cast<const char*>(data), size)};
    const uint8_t flags = in.byte();
    pdf::JobStart job;
    job.paper = &kPapers[(flags >> 2 & 3) % 3];
    job.landscape = (flags & 1) != 0;
    job.pageTop = job.landscape ? 2340 : job.paper->heightDots - 140;
    job.landscapeShift = 2400;
    job.title = std::string(in.bytes(40));
    job.creationTime = in.number() * int64_t{86400};
    job.glyphFont = (flags & 2) != 0;
    std::string sink;
    captureChannel(&sink);
    pdf::beginJob(job);
    const int32_t pages = runOperations(in);
    pdf::endJob();
    captureChannel(nullptr);
    const PdfStructure pdf = checkPdfStructure(sink);
    if (!pdf.ok()) fuzz::fail("unsound PDF", pdf.error);
    const PdfObject* root = pdf.object(pdfReference(pdfEntry(pdf.trailer, "Root")));
    const PdfObject* tree =
        root ? pdf.object(pdfReference(pdfEntry(root->body, "Pages"))) : nullptr;
    if (tree == nullptr) fuzz::fail("no page tree");
    // A job that opened no page gets a blank one.
    if (pdfEntry(tree->body, "Count") != std::to_string(std::max(pages, int32_t{1})))
        fuzz::fail("page count", std::string(pdfEntry(tree->body, "Count")));
    return 0;
}
