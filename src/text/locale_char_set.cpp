/*
 * Settles the default character set in two steps: the first variable with a value is picked, then
 * its codeset, reduced to one plain spelling, is compared with the few known names.
 */
#include "text/locale_char_set.h"

#include <string>
#include <string_view>

#include "platform/environment.h"

namespace {

// The codeset in the spelling-free form: lower case, without "-" and "_".
std::string plainCodeset(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    // A value without a dot may be a codeset itself ("UTF-8").
    std::string_view codeset = dot == std::string_view::npos ? locale : locale.substr(dot + 1);
    // Without an "@", find gives npos and substr keeps the whole text.
    codeset = codeset.substr(0, codeset.find('@'));
    std::string plain;
    for (char c : codeset) {
        if (c == '-' || c == '_') continue;
        plain += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    return plain;
}

} // namespace

CharSet charSetOfLocale(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* locale = nullptr;
    for (const char* value : {lcAll, lcCtype, lang}) {
        if (value != nullptr && value[0] != '\0') {
            // The first value set decides even if its codeset is unknown: LC_ALL=C with
            // LANG=en_US.UTF-8 gives Cp437.
            locale = value;
            break;
        }
    }
    if (locale == nullptr) return CharSet::Cp437;
    const std::string codeset = plainCodeset(locale);
    if (codeset == "utf8") return CharSet::Auto;
    // Names here must be in the plain form, as "ISO-8859-1" arrives as "iso88591".
    if (codeset == "iso88591" || codeset == "cp1252" || codeset == "windows1252")
        return CharSet::Latin1;
    return CharSet::Cp437;
}

CharSet localeCharSet() {
    return charSetOfLocale(environmentValue("LC_ALL"), environmentValue("LC_CTYPE"),
                           environmentValue("LANG"));
}
