#include "output/soft_fonts.h"

#include "base/console_helpers.h"
#include "base/messages.h"
#include "base/settings.h"
#include "output/output_channel.h"

void downloadFontSet(const FontSet& set) {
    if (settings.verbosity >= 3) report("downloading %s: ", set.name);
    if (!(settings.verbosity >= 4 && liveProgress())) {
        sendBytes(reinterpret_cast<const char*>(set.bytes), set.length);
    } else {
        // The percentage shown counts up by one every `step` bytes, from 0
        // after the second byte; the next number overwrites the last.
        const long step = static_cast<long>(set.length / 100);
        long shown = 0;
        long threshold = 0;
        for (std::size_t i = 0; i < set.length; ++i) {
            sendByte(set.bytes[i]);
            if (static_cast<long>(i) > threshold) {
                report("%2ld%%\b\b\b", shown);
                ++shown;
                threshold += step;
            }
        }
    }
    // Off a terminal the line stays, ended, in the log.
    if (settings.verbosity >= 3) liveProgress() ? clearLine() : report("\n");
}

void downloadFonts() {
    downloadFontSet(settings.orientation == 'l' ? landscapeFontSet : portraitFontSet);
}
