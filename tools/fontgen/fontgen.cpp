// Renders the 346 glyphs of the soft fonts and writes their drawings.
//
//   fontgen OUTPUT_DIR [MONO_FONT SANS_FONT]
//
// Fonts 147, 149 and 150 come from a monospaced outline font, 148 from a
// proportional sans; the box-drawing, shade and block characters are drawn
// by rule; glyphs retouched by hand (tools/fontgen/retouched/) replace the
// rendered ones. Glyphs that still break a metric are listed on the error
// stream and make the exit code 1.
#include <cstdio>
#include <string>
#include <vector>

#include "font_builder.h"

namespace {

const char* kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: fontgen OUTPUT_DIR [MONO_FONT SANS_FONT]\n");
        return 2;
    }
    std::string out = argv[1];
    FontBuilder builder(argc == 4 ? argv[2] : kMonoFont, argc == 4 ? argv[3] : kSansFont,
                        SMALLTXT_RETOUCHED_DIR);
    builder.writeFont(147, out);
    builder.writeFont(149, out);
    builder.writeFont(150, out);
    builder.writeFont(148, out);
    if (builder.ruleBreaks() != 0)
        std::fprintf(stderr, "fontgen: %d glyphs break the metrics\n", builder.ruleBreaks());
    return builder.ruleBreaks() != 0 ? 1 : 0;
}
