/*
 * Builds sample texts anew on each call: lines numbered from 1, none for a count below 1, and the
 * usage file with only its first mark replaced.
 */
#include "support/text_samples.h"

#include "support/run_binary.h"

std::string numberedLines(int count, const std::string& prefix) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += prefix + std::to_string(i) + "\n";
    return text;
}

std::string shownUsageText(const std::string& paper) {
    std::string text = readFile(SMALLTXT_SOURCE_DIR "/src/run/usage.txt");
    std::size_t mark = text.find('^'); // where the paper in use is shown
    return mark == std::string::npos ? text : text.replace(mark, 1, paper);
}
