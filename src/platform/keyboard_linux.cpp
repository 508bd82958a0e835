#include "platform/keyboard.h"

#include "run/messages.h"
#include "run/program_exit.h"

// Placeholder until the terminal keyboard is built: behaves as a run
// without a controlling terminal.
namespace {

class NoTerminalKeyboard final : public Keyboard {
public:
    bool keyWaiting() override { return false; }
    int readKey() override {
        report("no terminal to answer\n");
        endProgram(1);
    }
    void restore() override {}
};

NoTerminalKeyboard noTerminal;
Keyboard* active = &noTerminal;

} // namespace

Keyboard& keyboard() { return *active; }
void setKeyboard(Keyboard* replacement) { active = replacement != nullptr ? replacement : &noTerminal; }
