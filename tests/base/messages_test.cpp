/*
 * Runs shown over a table of texts: newline, return and tab become letter escapes, the other
 * control bytes three octal digits, and the rest passes unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/messages.h"

using namespace std::string_literals;

namespace {

TEST(Messages, ShownEscapesEveryControlByteAndNothingElse) {
    struct Case {
        // A std::string, because a C string would end at the zero byte in "nul\0end".
        std::string text;
        const char* shown;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"a\nb", "a\\nb"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"\033[31m", "\\033[31m"},
        {"\x01\x1f\x7f", "\\001\\037\\177"},
        {"nul\0end"s, "nul\\000end"},
        {"\xc3\xa9t\xe9", "\xc3\xa9t\xe9"}, // bytes above 127 are text of some set
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(shown(c.text), c.shown);
    }
}

} // namespace
