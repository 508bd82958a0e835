/*
 * Checks the values a test finds in the shared settings when it has changed none of them, and how
 * wrap16 folds an int into the signed 16-bit range.
 */
#include <gtest/gtest.h>

#include "base/settings.h"
#include "support/fakes.h"

namespace {

class Settings : public ProgramTest {};

TEST_F(Settings, DefaultsMatchTheRecord) {
    EXPECT_EQ(settings.linePitch, 24);
    EXPECT_EQ(settings.columnWidth, 80);
    EXPECT_EQ(settings.evenOffset, 50);
    EXPECT_EQ(settings.oddOffset, 135);
    EXPECT_EQ(settings.frameStyle, 3);
    EXPECT_EQ(settings.headerLevel, 3);
    EXPECT_EQ(settings.lastPage, 32767);
    EXPECT_EQ(settings.linesPerColumn, 132);
    EXPECT_EQ(settings.columnsPerPage, 2);
    EXPECT_EQ(settings.tabWidth, 3);
    EXPECT_EQ(settings.verbosity, 1);
    EXPECT_EQ(settings.orientation, 'p');
    EXPECT_EQ(settings.newFileMode, 'c');
    EXPECT_STREQ(settings.inputOpenMode, "r");
    EXPECT_TRUE(settings.fontsShowEveryCode);
}

TEST(Wrap16, KeepsTheLowSixteenBits) {
    // Bit 15 set makes the result negative: 40000 - 65536 = -25536.
    EXPECT_EQ(wrap16(40000), -25536);
    EXPECT_EQ(wrap16(65536), 0);
    // One below the range comes back at its top: -32769 + 65536 = 32767.
    EXPECT_EQ(wrap16(-32769), 32767);
    EXPECT_EQ(wrap16(1040), 1040);
}

} // namespace
