#include "run/usage_text.h"

#include "base/messages.h"
#include "base/prompt.h"
#include "platform/console.h"
#include "run/paper_settling.h"
#include "run/text_keystream.h"

namespace {

// Lines per screen when the terminal does not tell its height.
constexpr int kLinesPerScreen = 20;
constexpr int kEscape = 27;
// Stands in the stored text where the paper in use is shown.
constexpr char kPaperMark = '^'; // a character the text has nowhere else

// The pager prompt: true when the display goes on. The prompt is erased
// before the next line, whatever the answer.
bool continueAfterPrompt() {
    int key = askKey("more ...   ");
    return key != kEscape && key != 'n' && key != 'q';
}

} // namespace

void showUsageText() {
    TextKeystream textKeystream; // from the fixed seed: every display is the same
    // Into a pipe or a file the text is written whole.
    const bool paged = console().directIsTerminal();
    // A screenful leaves the terminal's last row to the prompt.
    const int rows = paged ? console().directRows() : 0;
    const int linesPerScreen = rows > 1 ? rows - 1 : kLinesPerScreen;
    int lineCount = 1;
    for (std::size_t i = 0; i < kStoredUsageTextSize; ++i) {
        char c = static_cast<char>(kStoredUsageText[i] ^ textKeystream.next());
        if (c == kPaperMark) {
            for (const char* name = paperInUse().name; *name != '\0'; ++name)
                console().writeDirect(*name);
            continue;
        }
        console().writeDirect(c);
        if (c != '\n') continue;
        ++lineCount;
        // No prompt when nothing is left to show.
        if (paged && lineCount == linesPerScreen + 1 && i + 1 < kStoredUsageTextSize) {
            if (!continueAfterPrompt()) return;
            lineCount = 1;
        }
    }
}

void showVersionText() {
    writeDirectText("smalltxt " SMALLTXT_VERSION "\n"
                    "Soft fonts drawn from DejaVu, under the Bitstream Vera licence "
                    "(LICENSE-DejaVu).\n");
}
