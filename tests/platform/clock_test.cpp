/*
 * Checks time formatting, the clock and its override by an environment variable, file modification
 * times and the lookup of the program's directory, all against the real system, with a guard that
 * puts changed variables back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/dir_search.h"
#include "platform/disk_interface.h"
#include "support/run_binary.h"

namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    // A null value removes the variable. The name is kept as a pointer, so it must outlive the
    // guard.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, since setenv may invalidate what getenv returned. The flag
        // tells an unset variable from an empty one.
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
        // Makes the C library read TZ again; without it a conversion could still use the previous
        // zone.
        tzset();
    }
    ~ScopedEnv() {
        if (hadOld_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
        tzset();
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

std::string text24(std::time_t when) {
    // Room for 24 characters and the terminating null.
    char out[25];
    formatTime24(when, out);
    return out;
}

TEST(Clock, TimeTextHasTwentyFourCharactersWithTwoDigitDay) {
    ScopedEnv tz("TZ", "UTC");
    EXPECT_EQ(text24(662722215), "Tue Jan 01 09:30:15 1991");
    EXPECT_EQ(text24(668182053), "Tue Mar 05 14:07:33 1991");
    EXPECT_EQ(text24(0), "Thu Jan 01 00:00:00 1970");
}

TEST(Clock, TimeTextHonoursTheTimeZone) {
    // Five hours behind UTC, so 09:30:15 becomes 04:30:15.
    ScopedEnv tz("TZ", "EST5");
    EXPECT_EQ(text24(662722215), "Tue Jan 01 04:30:15 1991");
}

TEST(Clock, SourceDateEpochStandsInForTheSystemTime) {
    {
        ScopedEnv epoch("SOURCE_DATE_EPOCH", "662722215");
        EXPECT_EQ(systemClock().calendarTime(), 662722215);
    }
    // Anything but a decimal number is ignored.
    for (const char* bad : {"", "12x", "-5", "soon"}) {
        SCOPED_TRACE(bad);
        ScopedEnv epoch("SOURCE_DATE_EPOCH", bad);
        // Far above the 1991 value used before, so only a current clock passes.
        EXPECT_GT(systemClock().calendarTime(), 1600000000);
    }
}

TEST(Clock, TimeOfDayIsMonotonicSeconds) {
    long a = systemClock().timeOfDay();
    long b = systemClock().timeOfDay();
    EXPECT_GE(b, a);
}

TEST(Disk, ModificationTimeOfAFile) {
    TempDir dir;
    std::string path = dir.write("f.txt", "x");
    std::time_t when = 0;
    EXPECT_TRUE(systemDisk().modificationTime(path.c_str(), when));
    EXPECT_GT(when, 0);
    EXPECT_FALSE(systemDisk().modificationTime(dir.file("missing").c_str(), when));
}

TEST(DirSearch, ProgramDirectoryIsTheExecutablesOwn) {
    std::string dir = executableDirectory("ignored/name");
    ASSERT_FALSE(dir.empty());
    // A slash at position 0 means the path is absolute.
    EXPECT_EQ(dir.find('/'), 0u);
    EXPECT_TRUE(systemDisk().isReadableFile(dir + "/smalltxt_tests") ||
                systemDisk().isReadableFile(dir + "/smalltxt"));
}

} // namespace
