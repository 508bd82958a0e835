#!/usr/bin/env python3
"""Writes src/text/unicode_to_437.cpp: which code page 437 cell each Unicode
character becomes, which characters are dropped, which take two cells, and
which letter and combining mark join to a composed letter.

Run from the top of the tree:
    python3 tools/unicode_to_437/make_table.py > src/text/unicode_to_437.cpp
The tables follow the unicodedata module of the Python that runs it; the
committed file names the Unicode version it was made from.
"""
import sys
import unicodedata as ud

# The code page's glyphs: codes 1 to 31 show these symbols; 128 to 254 are
# the code page itself. 127 (a house) is left out on purpose: no soft font
# holds it, so it prints as the replacement glyph.
CONTROL_SYMBOLS = [
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
    0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
REPLACEMENT = 254

exact = {}
for code, cp in enumerate(CONTROL_SYMBOLS, start=1):
    exact[cp] = code
for code in range(128, 255):
    exact[ord(bytes([code]).decode("cp437"))] = code
assert len(exact) == 31 + 127

cells = {}  # code point (128 and up) -> cell

# Characters the code page shares a glyph with.
SHARED = {0x03B2: 225, 0x03BC: 230, 0x2208: 238, 0x1E9E: 225}
# Spaces, quotes, dashes and a few signs that read the same as a plain one.
SPACES = [0x00A0, *range(0x2000, 0x200B), 0x202F, 0x205F]
SINGLE_QUOTES = [0x00B4, 0x02B9, 0x02BB, 0x02BC, 0x02BD, 0x2018, 0x2019, 0x201A, 0x201B,
                 0x2032, 0x2035, 0x2039, 0x203A]
DOUBLE_QUOTES = [0x02BA, 0x201C, 0x201D, 0x201E, 0x201F, 0x2033, 0x2036]
DASHES = [0x00AD, 0x02D7, *range(0x2010, 0x2016), 0x2043, 0x2212, 0x2E3A, 0x2E3B]
SIGNS = {0x2026: ".", 0x2024: ".", 0x02C6: "^", 0x02DC: "~", 0x2053: "~", 0x223C: "~",
         0x00D7: "x", 0x2044: "/", 0x2215: "/", 0x2216: "\\", 0x2217: "*", 0x2223: "|",
         0x2236: ":", 0x22C5: chr(0xB7)}


def cell_of_char(c):
    """The exact cell of a character, also through its canonical form."""
    if ord(c) < 128:
        return ord(c)
    cp = ord(ud.normalize("NFC", c)) if len(ud.normalize("NFC", c)) == 1 else ord(c)
    return exact.get(cp)


def known_cell(c):
    """The cell a character has by itself or as a glyph the code page shares."""
    cell = cell_of_char(c)
    return cell if cell is not None else SHARED.get(ord(c))


def base_letter(c):
    """The cell of a letter's base letter, its diacritics (canonical marks)
    left out, when the code page has that letter: Greek with tonos,
    dialytika or the polytonic marks, ligatures with a diacritic."""
    nfd = ud.normalize("NFD", c)
    stripped = "".join(ch for ch in nfd if not ud.combining(ch))
    if len(nfd) == 1 or len(stripped) != 1 or not ud.category(stripped).startswith("L"):
        return None
    return known_cell(stripped)


def fold_letter(cp):
    """A letter with a diacritic the code page lacks: the nearest letter it has."""
    c = chr(cp)
    nfd = ud.normalize("NFD", c)
    if len(nfd) > 1 and nfd[0].isascii() and nfd[0].isalpha():
        # Keep as much of the diacritic as the code page has (a with ring and
        # acute prints as a with ring), else the base letter.
        partial = ud.normalize("NFC", nfd[:2])
        if len(partial) == 1 and ord(partial) in exact:
            return exact[ord(partial)]
        return ord(nfd[0])
    nfkd = "".join(ch for ch in ud.normalize("NFKD", c) if not ud.combining(ch))
    if len(nfkd) == 1 and nfkd.isascii() and nfkd.isalpha():
        return ord(nfkd)
    # A ligature letter with a diacritic (AE with macron) is its ligature.
    base = base_letter(c)
    if base is not None:
        return base
    # Letters whose diacritic has no decomposition (a stroke, a hook, a bar):
    # "LATIN SMALL LETTER L WITH STROKE" is an l.
    name = ud.name(c, "")
    for prefix, case in (("LATIN SMALL LETTER ", str.lower), ("LATIN CAPITAL LETTER ", str.upper)):
        if name.startswith(prefix):
            rest = name[len(prefix):].split(" ")
            if len(rest) >= 3 and len(rest[0]) == 1 and rest[1] == "WITH":
                return ord(case(rest[0]))
            if rest[0] == "DOTLESS" and len(rest) == 2 and len(rest[1]) == 1:
                return ord(case(rest[1]))
    return None


def light_box(cp):
    """Heavy, dashed and rounded box drawing as the light or double line the code page has."""
    name = ud.name(chr(cp), "")
    if not name.startswith("BOX DRAWINGS "):
        return None
    words = name[len("BOX DRAWINGS "):].split(" ")
    words = [w for w in words if w not in ("DOUBLE", "TRIPLE", "QUADRUPLE") or "DASH" not in words]
    words = [w for w in words if w != "DASH"]
    words = ["LIGHT" if w == "HEAVY" else w for w in words]
    if "ARC" in words:
        words.remove("ARC")
    # "DOWN LIGHT AND RIGHT LIGHT" is "LIGHT DOWN AND RIGHT".
    if words.count("LIGHT") > 1 or (words and words[0] != "LIGHT" and "LIGHT" in words):
        words = ["LIGHT"] + [w for w in words if w != "LIGHT"]
    try:
        target = ud.lookup("BOX DRAWINGS " + " ".join(words))
    except KeyError:
        return None
    return exact.get(ord(target))


LETTER_BLOCKS = [range(0x00C0, 0x0250), range(0x1E00, 0x1F00)]
# Greek and its polytonic block: the code page has a few plain Greek letters.
GREEK_BLOCKS = [range(0x0370, 0x0400), range(0x1F00, 0x2000)]

for cp in range(0x80, 0x110000):
    c = chr(cp)
    cell = cell_of_char(c)
    if cell is None and cp in SHARED:
        cell = SHARED[cp]
    if cell is None and cp in SPACES:
        cell = 32
    if cell is None and cp in SINGLE_QUOTES:
        cell = ord("'")
    if cell is None and cp in DOUBLE_QUOTES:
        cell = ord('"')
    if cell is None and cp in DASHES:
        cell = ord("-")
    if cell is None and cp in SIGNS:
        cell = cell_of_char(SIGNS[cp])
    if cell is None and any(cp in block for block in LETTER_BLOCKS) and ud.category(c).startswith("L"):
        cell = fold_letter(cp)
    if cell is None and any(cp in block for block in GREEK_BLOCKS) and ud.category(c).startswith("L"):
        cell = base_letter(c)
    if cell is None and 0x2500 <= cp <= 0x257F:
        cell = light_box(cp)
    if cell is not None:
        cells[cp] = cell

# Composed letters of the code page: a base letter and one combining mark.
compositions = []
for cp, code in exact.items():
    nfd = ud.normalize("NFD", chr(cp))
    if len(nfd) == 2 and nfd[0].isascii():
        compositions.append((ord(nfd[0]), ord(nfd[1]), code))
compositions.sort()
assert all(0x300 <= mark < 0x370 for _, mark, _ in compositions)


def ranges(predicate):
    out = []
    for cp in range(0x80, 0x110000):
        if cp in cells or not predicate(cp):
            continue
        if out and out[-1][1] == cp - 1:
            out[-1][1] = cp
        else:
            out.append([cp, cp])
    return out


def dropped(cp):
    # Combining marks (variation selectors among them) and format characters
    # (zero-width spaces and joiners, direction marks, the byte-order mark).
    return ud.category(chr(cp)) in ("Mn", "Me", "Cf")


def wide(cp):
    # Unassigned code points count only in the planes kept for ideographs.
    if 0x20000 <= cp <= 0x3FFFD:
        return True
    c = chr(cp)
    return ud.east_asian_width(c) in ("W", "F") and ud.category(c) != "Cn" and not dropped(cp)


# A character whose compatibility form is one character that prints (KELVIN
# SIGN is K, GREEK QUESTION MARK a semicolon, ANGSTROM SIGN A with ring)
# prints as that one. Wide characters keep their two cells, so that columns
# still line up as in an editor, and dropped ones stay dropped.
def compatibility_cell(cp):
    form = ud.normalize("NFKC", chr(cp))
    if len(form) != 1 or form == chr(cp):
        return None
    if 32 <= ord(form) <= 126:
        return ord(form)
    return exact.get(ord(form))


for cp in range(0x80, 0x110000):
    if cp in cells or dropped(cp) or wide(cp):
        continue
    cell = compatibility_cell(cp)
    if cell is not None:
        cells[cp] = cell

dropped_ranges = ranges(dropped)
wide_ranges = ranges(wide)


def char_comment(cp):
    return ud.name(chr(cp), "U+%04X" % cp).lower()


out = sys.stdout
out.write("// Generated by tools/unicode_to_437/make_table.py from the unicodedata module\n")
out.write("// of Python %s (Unicode %s); change the script, not this file.\n" % (
    sys.version.split()[0], ud.unidata_version))
out.write('#include "text/unicode_to_437.h"\n\n')
out.write("namespace {\n\n")
out.write("// Code points from 128 on that have a cell, ascending.\n")
out.write("constexpr CodePointCell kCells[] = {\n")
for cp in sorted(cells):
    out.write("    {0x%04X, %d}, // %s\n" % (cp, cells[cp], char_comment(cp)))
out.write("};\n\n")
out.write("// Characters that are dropped, unless a composition takes them.\n")
out.write("constexpr CodePointRange kDropped[] = {\n")
for first, last in dropped_ranges:
    out.write("    {0x%04X, 0x%04X},\n" % (first, last))
out.write("};\n\n")
out.write("// East Asian wide and fullwidth characters, emoji among them.\n")
out.write("constexpr CodePointRange kWide[] = {\n")
for first, last in wide_ranges:
    out.write("    {0x%04X, 0x%04X},\n" % (first, last))
out.write("};\n\n")
out.write("// Base letter and combining mark of each composed letter, ascending.\n")
out.write("constexpr Composition kCompositions[] = {\n")
for base, mark, code in compositions:
    out.write("    {'%s', 0x%04X, %d}, // %s\n" % (chr(base), mark, code, char_comment(
        ord(ud.normalize("NFC", chr(base) + chr(mark))))))
out.write("};\n\n")
out.write("} // namespace\n\n")
out.write("std::span<const CodePointCell> codePointCells() { return kCells; }\n")
out.write("std::span<const CodePointRange> droppedCodePoints() { return kDropped; }\n")
out.write("std::span<const CodePointRange> wideCodePoints() { return kWide; }\n")
out.write("std::span<const Composition> compositions() { return kCompositions; }\n")
