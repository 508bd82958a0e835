// A process held to some processors counts only those.
#include <gtest/gtest.h>

#include <sched.h>

#include "platform/processors.h"

namespace {

TEST(Processors, CountOnlyThoseTheProcessMayRunOn) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // The affinity is the calling thread's: held to the first one, then
    // two, of the processors it may use now, and given all back after.
    cpu_set_t some;
    CPU_ZERO(&some);
    int held = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && held < 2; ++cpu) {
        if (!CPU_ISSET(cpu, &all)) continue;
        CPU_SET(cpu, &some);
        ++held;
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(usableProcessors(), static_cast<unsigned>(held));
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(usableProcessors(), static_cast<unsigned>(CPU_COUNT(&all)));
}

} // namespace
