// The set of the locale variables: the first non-empty of LC_ALL, LC_CTYPE
// and LANG, its codeset spelled any way people write it.
#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "text/locale_char_set.h"

namespace {

// Checks the choice of character set from locale names, first with the three values passed in
// directly, then through the process environment. The first non-empty value decides alone:
// ja_JP.eucJP gives Cp437 even with a UTF-8 name behind it. UTF-8 names give Auto, not Utf8, and
// codesets not recognised, such as ISO-8859-15, give Cp437.
TEST(LocaleCharSet, TakesTheFirstNonEmptyVariablesCodeset) {
    const struct {
        const char *lcAll, *lcCtype, *lang;
        CharSet set;
    } cases[] = {
        {nullptr, nullptr, nullptr, CharSet::Cp437},
        {"", "", "", CharSet::Cp437},
        {"C", nullptr, "en_US.UTF-8", CharSet::Cp437},
        {"POSIX", nullptr, nullptr, CharSet::Cp437},
        {nullptr, nullptr, "en_US.UTF-8", CharSet::Auto},
        {nullptr, nullptr, "de_DE.utf8", CharSet::Auto},
        {nullptr, nullptr, "C.UTF-8", CharSet::Auto},
        {nullptr, nullptr, "sr_RS.UTF-8@latin", CharSet::Auto},
        {nullptr, nullptr, "UTF-8", CharSet::Auto},
        {"", "", "fr_FR.Utf8", CharSet::Auto},
        {"", "de_DE.ISO-8859-1", "en_US.UTF-8", CharSet::Latin1},
        {"de_DE.iso88591", nullptr, nullptr, CharSet::Latin1},
        {"de_DE.ISO8859-1@euro", nullptr, nullptr, CharSet::Latin1},
        {"en_US.CP1252", nullptr, nullptr, CharSet::Latin1},
        {"", "C", "en_US.UTF-8", CharSet::Cp437},
        {"de_DE.ISO-8859-15", nullptr, nullptr, CharSet::Cp437},
        {"ru_RU.KOI8-R", nullptr, nullptr, CharSet::Cp437},
        {"en_US", nullptr, nullptr, CharSet::Cp437},
        {"ja_JP.eucJP", "en_US.UTF-8", nullptr, CharSet::Cp437},
    };
    for (const auto& c : cases) {
        // A null pointer must not reach std::string, so an unset variable is shown as "-",
        // distinct from an empty one.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") +
                     " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(charSetOfLocale(c.lcAll, c.lcCtype, c.lang), c.set);
    }
}

TEST(LocaleCharSet, ReadsTheProcessEnvironment) {
    ScopedEnvironment all("LC_ALL", nullptr);
    // Empty, not unset: it has to be passed over for LANG to count.
    ScopedEnvironment ctype("LC_CTYPE", "");
    ScopedEnvironment lang("LANG", "xx_XX.UTF-8"); // need not be installed
    EXPECT_EQ(localeCharSet(), CharSet::Auto);
    // Now LC_ALL is set and outranks LANG, which still names UTF-8, so the environment must be
    // read anew on each call. Being declared last, this guard is destroyed before the first one
    // for LC_ALL.
    ScopedEnvironment latin("LC_ALL", "de_DE.ISO-8859-1");
    EXPECT_EQ(localeCharSet(), CharSet::Latin1);
}

} // namespace
