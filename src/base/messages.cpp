/*
 * Formats printf-style messages and hands each finished text to the console in one write. notice
 * drops its message when verbosity is 0, report does not, and both share writeFormatted. Neither
 * escapes anything: a caller passes names through shown first.
 */
#include "base/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/settings.h"
#include "platform/console.h"

namespace {

void writeFormatted(const char* format, va_list args) {
    va_list copy;
    // The first vsnprintf uses up args, so the second pass over a long message needs its own copy.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(copy);
        return;
    }
    // n leaves out the terminating zero: 255 characters still fit in small, 256 take the second
    // pass.
    if (static_cast<std::size_t>(n) < sizeof small) {
        console().writeError(std::string_view(small, static_cast<std::size_t>(n)));
    } else {
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, copy);
        big.resize(static_cast<std::size_t>(n));
        console().writeError(big);
    }
    va_end(copy);
}

} // namespace

void notice(const char* format, ...) {
    if (settings.verbosity == 0) return;
    va_list args;
    va_start(args, format);
    writeFormatted(format, args);
    va_end(args);
}

void report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(format, args);
    va_end(args);
}

std::string shown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code != 127) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Three octal digits, highest first: code 27 gives 0, 3 and 3. Bytes from 128 up never
            // get here, they pass unchanged.
            const char octal[] = {'\\', static_cast<char>('0' + (code >> 6)),
                                  static_cast<char>('0' + ((code >> 3) & 7)),
                                  static_cast<char>('0' + (code & 7)), '\0'};
            out += octal;
        }
    }
    return out;
}

void writeDirectText(const char* text) {
    for (; *text != '\0'; ++text) console().writeDirect(*text);
}
