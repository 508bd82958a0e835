#include "platform/console.h"

#include <unistd.h>

#include "platform/output_file.h"

namespace {

DirectOutput directTarget = DirectOutput::StandardOutput;

int directFd() {
    return directTarget == DirectOutput::ErrorStream ? kStandardErrorFd : kStandardOutputFd;
}

// A console that cannot be written has nowhere to report it; the messages
// are dropped.
class LinuxConsole final : public Console {
public:
    void writeError(std::string_view text) override {
        writeDescriptor(kStandardErrorFd, text.data(), text.size());
    }
    void writeDirect(char c) override { writeDescriptor(directFd(), &c, 1); }
    bool directIsTerminal() override { return ::isatty(directFd()) == 1; }
    bool errorIsTerminal() override { return ::isatty(kStandardErrorFd) == 1; }
};

LinuxConsole linuxConsole;
Console* active = &linuxConsole;

} // namespace

Console& console() { return *active; }
void setConsole(Console* replacement) { active = replacement != nullptr ? replacement : &linuxConsole; }

void setDirectOutput(DirectOutput where) { directTarget = where; }
DirectOutput directOutput() { return directTarget; }
