#include "support/text_samples.h"

std::string numberedLines(int count, const std::string& prefix) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += prefix + std::to_string(i) + "\n";
    return text;
}
