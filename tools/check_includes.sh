#!/bin/sh
# The layers of src/ as a table of the includes each folder may make; names
# every file and line whose include the table does not allow, or that
# names the writable options record outside run/, and exits 1 if there is
# any.
#
# usage: tools/check_includes.sh [SOURCE_DIR]   (default: the src/ beside tools/)
#
# A row is a folder (or a file directly in src/) and the paths it may
# include: a folder ("text/") allows all of it, a file ("base/settings.h")
# only that file. Folders from the bottom: platform/ and fonts/ (the glyph
# data, shared with the tools), base/ (what every layer shares: the options
# record, messages, the program's one end, the prompts), text/, output/,
# layout/, run/ at the top.
set -eu
SRC=${1:-$(dirname "$0")/../src}

TABLE='
platform/   platform/
fonts/      fonts/
base/       platform/ base/
text/       platform/ fonts/ base/ text/
output/     platform/ fonts/ base/ text/ output/
layout/     platform/ fonts/ base/ text/ output/ layout/
run/        platform/ fonts/ base/ text/ output/ layout/ run/
main.cpp    run/
'

cd "$SRC"
find . -type f \( -name '*.cpp' -o -name '*.h' \) | sed 's|^\./||' | sort |
while IFS= read -r file; do
    grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" /dev/null || true
done | awk -v table="$TABLE" '
BEGIN {
    n = split(table, lines, "\n")
    row = ""
    for (i = 1; i <= n; i++) {
        count = split(lines[i], words, " ")
        if (count == 0) continue
        first = 1
        # A line that begins with blanks goes on with the row above it.
        if (substr(lines[i], 1, 1) != " ") { row = words[1]; first = 2; rows[row] = 1 }
        for (w = first; w <= count; w++) allowed[row] = allowed[row] " " words[w]
    }
}
{
    # file:line:#include "path"
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    path = rest; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
    # Headers beside the file, and the build'"'"'s generated ones, are its own.
    if (index(path, "/") == 0) next
    from = file
    if (index(from, "/") > 0) { sub(/\/.*/, "/", from) }
    if (!(from in rows)) { printf "%s:%s: %s is in no row of the include table\n", file, line, from; bad = 1; next }
    ok = 0
    count = split(allowed[from], entries, " ")
    for (e = 1; e <= count; e++) {
        entry = entries[e]
        if (substr(entry, length(entry)) == "/" ? index(path, entry) == 1 : path == entry) { ok = 1; break }
    }
    if (!ok) { printf "%s:%s: %s may not include \"%s\"\n", file, line, from, path; bad = 1 }
}
END { exit bad }
' || layers=broken

# The options record is written by the run alone: below it, the layers read
# the const view `settings` and never name the record it views.
if grep -rnw writableSettings --include='*.cpp' --include='*.h' . |
    grep -vE '^\./(run/|base/settings\.(h|cpp):)' | sed 's|^\./||; s|^\([^:]*:[0-9]*\):.*|\1: writes the options record outside run/|' | grep .; then
    layers=broken
fi

[ "${layers:-}" = broken ] || exit 0
echo "includes that break the layers of src/ (tools/check_includes.sh holds the table)" >&2
exit 1
