#include "platform/console.h"

#include <unistd.h>

#include "platform/output_file.h"
#include "run/settings.h"

namespace {

// Direct console output goes to the error stream while standard output
// carries the job, so that the job holds nothing else.
int directFd() { return settings.outputName == "stdout" ? kStandardErrorFd : kStandardOutputFd; }

// A console that cannot be written has nowhere to report it; the messages
// are dropped.
class LinuxConsole final : public Console {
public:
    void writeError(std::string_view text) override {
        writeDescriptor(kStandardErrorFd, text.data(), text.size());
    }
    void writeDirect(char c) override { writeDescriptor(directFd(), &c, 1); }
    bool directIsTerminal() override { return ::isatty(directFd()) == 1; }
};

LinuxConsole linuxConsole;
Console* active = &linuxConsole;

} // namespace

Console& console() { return *active; }
void setConsole(Console* replacement) { active = replacement != nullptr ? replacement : &linuxConsole; }
