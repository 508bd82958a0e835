/*
 * Copies printable bytes and spells out the rest, so a newline becomes <10>.
 */
#include "support/readable_bytes.h"

std::string readable(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        // Where char is signed, byte 200 would otherwise read as -56.
        auto byte = static_cast<unsigned char>(c);
        if (byte == 27) {
            text += "<ESC>";
        } else if (byte < 32 || byte > 126) {
            text += "<" + std::to_string(byte) + ">";
        } else {
            text.push_back(c);
        }
    }
    return text;
}
