/*
 * Erases by overwriting with blanks: counted characters through direct console output, a whole
 * line through the error stream.
 */
#include "base/console_helpers.h"

#include "base/messages.h"
#include "platform/console.h"

void eraseChars(int n) {
    for (int i = 0; i < n; ++i) console().writeDirect('\b');
    for (int i = 0; i < n; ++i) console().writeDirect(' ');
    for (int i = 0; i < n; ++i) console().writeDirect('\b');
}

bool liveProgress() { return console().errorIsTerminal(); }

void clearLine() { report("\r%79s\r", ""); }
