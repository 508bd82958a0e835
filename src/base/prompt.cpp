/*
 * Both kinds of prompt write their text, then block in waitForKey, which ends the run if the
 * keyboard returns a negative value.
 */
#include "base/prompt.h"

#include "base/console_helpers.h"
#include "base/messages.h"
#include "base/program_exit.h"
#include "platform/keyboard.h"

namespace {

void writePrompt(std::string_view prompt) {
    report("%.*s", static_cast<int>(prompt.size()), prompt.data());
}

} // namespace

int waitForKey() {
    int key = keyboard().readKey();
    if (key >= 0) return key;
    report("no terminal to answer\n");
    endProgram(1);
}

int askKey(std::string_view prompt, int stopKey) {
    writePrompt(prompt);
    int key = lowerCase(waitForKey());
    // The key is already folded, so stopKey must be lower case; kNoStopKey is negative and matches
    // no key.
    if (key == stopKey) {
        clearLine();
        endProgram(0);
    }
    eraseChars(static_cast<int>(prompt.size()));
    return key;
}

void pauseForKey(std::string_view prompt) {
    writePrompt(prompt);
    waitForKey(); // any key: it is not looked at
    clearLine();
}
