// The output channel on a print queue: only a complete job of a run that
// ends well reaches the spooler; any other is withdrawn without a word.
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "support/fake_lp.h"
#include "support/fakes.h"
#include "support/scoped_env.h"

namespace {

class QueueChannel : public ProgramTest {};

TEST_F(QueueChannel, OnlyACompleteJobOfASuccessfulRunIsSubmitted) {
    struct Case {
        const char* name;
        bool complete;
        int code;
    } cases[] = {
        {"complete", true, 0},
        {"stopped at a prompt", false, 0},
        {"failed", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetOutputChannel();
        fakeConsole.errors.clear();
        // Waits for the end of its input, so a withdrawal always finds it.
        FakeLp lp(kLpSubmits);
        ScopedEnvironment path("PATH", lp.directory().c_str());
        writableSettings.outputName = "@office";
        ASSERT_EQ(openChannel(channelJobOf(pclDevice)), 0);
        sendString("job\n");
        if (c.complete) markJobComplete();
        EXPECT_EQ(EXIT_CODE_OF(endProgram(c.code)), c.code);
        EXPECT_EQ(lp.has("submitted"), c.complete);
        EXPECT_EQ(fakeConsole.errors, "");
    }
}

TEST_F(QueueChannel, LpThatFailsTurnsASuccessIntoCodeOne) {
    FakeLp lp(kLpRefuses);
    ScopedEnvironment path("PATH", lp.directory().c_str());
    writableSettings.outputName = "@nowhere";
    ASSERT_EQ(openChannel(channelJobOf(postScriptDevice)), 0);
    sendString("%!PS\n");
    markJobComplete();
    EXPECT_EQ(EXIT_CODE_OF(endProgram(0)), 1);
    EXPECT_EQ(lp.recorded("input"), "%!PS\r\n"); // as a text file, like -PFILE
    EXPECT_EQ(fakeConsole.errors, "print queue: lp exited with status 1\n"
                                  "lp: Error - The printer or class does not exist.\n");
}

} // namespace
