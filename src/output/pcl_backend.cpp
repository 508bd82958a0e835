#include "output/pcl_backend.h"

#include "run/messages.h"

// Placeholder until the PCL back end is built: a job cannot be begun.
namespace pcl {
int beginJob() {
    report("PCL output is not built yet\n");
    return 1;
}
void endJob() {}
void selectFont(int16_t) {}
void moveTo(int16_t, int16_t) {}
void horizontalRule(int16_t, int16_t, int16_t) {}
void verticalRule(int16_t, int16_t, int16_t) {}
void putGlyph(int, int16_t) {}
void ejectPage() {}
} // namespace pcl

const Backend pclBackend = {
    .beginJob = pcl::beginJob,
    .endJob = pcl::endJob,
    .selectFont = pcl::selectFont,
    .moveTo = pcl::moveTo,
    .horizontalRule = pcl::horizontalRule,
    .verticalRule = pcl::verticalRule,
    .putGlyph = pcl::putGlyph,
    .psTextRun = nullptr,
    .psMarkStep = nullptr,
    .psMarksEnd = nullptr,
    .psPageComment = nullptr,
    .ejectPage = pcl::ejectPage,
};
