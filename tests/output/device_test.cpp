// The device list and the interface every device fills, and each driver's
// text line against its plain form: overstrikes, marks and cells sent one
// part a call hold the bytes of the line sent at once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/settings.h"
#include "output/device.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "support/fakes.h"
#include "support/readable_bytes.h"
#include "support/run_binary.h"
#include "text/text_line.h"

namespace {

TEST(DeviceList, EveryDeviceFillsEverySlotAndTheDefaultComesFirst) {
    ASSERT_GE(kDeviceCount, 2);
    EXPECT_EQ(kDevices[0]->modelWord, nullptr);
    for (int i = 0; i < kDeviceCount; ++i) {
        const Device& d = *kDevices[i];
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(i == 0 || d.modelWord != nullptr) << "only the default has no -M word";
        const void* slots[] = {
            reinterpret_cast<const void*>(d.placement),
            reinterpret_cast<const void*>(d.printableArea),
            reinterpret_cast<const void*>(d.paperRequest),
            reinterpret_cast<const void*>(d.beginJob),
            reinterpret_cast<const void*>(d.endJob),
            reinterpret_cast<const void*>(d.beginPage),
            reinterpret_cast<const void*>(d.endPage),
            reinterpret_cast<const void*>(d.textLine),
            reinterpret_cast<const void*>(d.textCells),
            reinterpret_cast<const void*>(d.glyph),
            reinterpret_cast<const void*>(d.horizontalRule),
            reinterpret_cast<const void*>(d.verticalRule),
            reinterpret_cast<const void*>(d.markStretch),
            reinterpret_cast<const void*>(d.selectFont),
        };
        for (const void* slot : slots) EXPECT_NE(slot, nullptr);
        EXPECT_NE(d.paperRequest(a4Paper()), "");
    }
}

TEST(DeviceList, ModelWordPicksItsDeviceExactlyAndAnyOtherTheDefault) {
    struct Case {
        const char* word;
        const Device* device;
    } cases[] = {{"ps", &postScriptDevice}, {"PS", &pclDevice}, {"ps ", &pclDevice},
                 {"", &pclDevice},          {"pcl", &pclDevice}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(&deviceForModel(c.word), c.device);
    }
}

// A line's parts: where its overstrikes stand, its mark stretches.
struct LineCase {
    const char* name;
    const char* text;
    int16_t x, y, proportional;
    std::vector<OverstrikeGlyph> overstrikes;
    std::vector<MarkStretch> marks;
    int16_t markStep;
};

std::vector<LineCase> lineCases() {
    return {
        {"plain", "int main(void) {", 148, 200, 0, {}, {}, 3},
        {"empty", "", 148, 200, 0, {}, {}, 3},
        {"empty with marks", "", 148, 200, 0, {}, {{1, 28}}, 3},
        {"overstrikes", "bold", 148, 224, 0, {{149, 223, 'b'}, {162, 223, 'o'}, {162, 223, '_'}}, {}, 3},
        {"marks both sides", "      x = 1;", 161, 248, 0, {}, {{1, 4}, {16, 79}}, 3},
        {"marks by cell", "a  b", 148, 272, 0, {}, {{2, 3}, {5, 10}}, 1},
        {"everything", "   (a) \\ %", 148, 296, 0, {{188, 295, '_'}}, {{1, 1}, {13, 40}}, 3},
        {"proportional", "Wide words", 148, 320, 1, {{149, 319, '~'}}, {}, 3},
        {"codes of 437", "\x82\xb3\xdb\x01 \x7f\xff", 148, 344, 0, {{149, 343, 0xc4}}, {}, 3},
        {"left of the page", "x", -40, 20, 0, {}, {{1, 4}}, 3},
        {"far right", "beyond the digits", 30000, 400, 0, {}, {{1, 7}}, 3},
    };
}

// The bytes of the cases drawn one way into a job file (where the fast
// paths run) after a job has set the device up.
template <typename Draw>
std::string drawnInto(const TempDir& dir, const Device& to, Draw draw) {
    resetAllState();
    useDevice(to);
    writableSettings.outputName = dir.file("job");
    if (to.beginJob({&a4Paper(), false}) != 0) return "not opened";
    for (const LineCase& c : lineCases()) {
        TextLine line;
        std::memset(line.text, 'Z', sizeof line.text);
        std::memcpy(line.text, c.text, std::strlen(c.text));
        LineDrawing drawing{c.x,
                            c.y,
                            c.proportional,
                            line.text,
                            static_cast<int>(std::strlen(c.text)),
                            true,
                            c.overstrikes.data(),
                            static_cast<int>(c.overstrikes.size()),
                            c.marks.data(),
                            static_cast<int>(c.marks.size()),
                            c.markStep};
        draw(drawing);
    }
    to.endJob();
    if (closeChannel(0) != 0) return "not closed";
    return readable(readFile(settings.outputName));
}

TEST(DeviceTextLine, SendsWhatItsPartsSendOnEveryDriver) {
    struct Driver {
        const Device* device;
        void (*byParts)(const LineDrawing&);
    } drivers[] = {{&pclDevice, pcl::textLineByParts}, {&postScriptDevice, ps::textLineByParts}};
    TempDir dir;
    for (const Driver& d : drivers) {
        SCOPED_TRACE(d.device->name);
        const std::string byParts = drawnInto(dir, *d.device, d.byParts);
        const std::string atOnce =
            drawnInto(dir, *d.device, [&](const LineDrawing& line) { d.device->textLine(line); });
        EXPECT_EQ(atOnce, byParts);
        EXPECT_GT(atOnce.size(), 1000u);
    }
    resetAllState();
}

} // namespace
