#!/bin/sh
# Whole-job speed of a pure ASCII input read as the plain bytes (-Ccp437)
# and through the decoder (-Cutf8, -Cauto), on both back ends: interleaved
# runs, the median task-clock of each in milliseconds. Needs perf
# (Debian package linux-perf) and a release build.
#
#   bench/char_sets_speed.sh [binary] [megabytes] [runs]
set -eu
binary=${1:-build/smalltxt}
megabytes=${2:-200}
runs=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program-like ASCII text: indented words, semicolons, short lines.
awk -v bytes=$((megabytes * 1048576)) 'BEGIN {
    split("int return static void for while if else count buffer size_t const char", w, " ")
    srand(1)
    while (n < bytes) {
        line = substr("            ", 1, 4 * int(rand() * 4))
        k = 3 + int(rand() * 10)
        for (i = 0; i < k; ++i) line = line w[1 + int(rand() * 13)] " "
        line = line ";"
        print line
        n += length(line) + 1
    }
}' >"$work/ascii.txt"

for back in "" "-Mps"; do
    for set in -Ccp437 -Cutf8 -Cauto; do : >"$work/times$back$set"; done
    for run in $(seq "$runs"); do
        for set in -Ccp437 -Cutf8 -Cauto; do
            perf stat -x, -e task-clock "$binary" $back $set -v0 -P/dev/null "$work/ascii.txt" 2>&1 |
                awk -F, '/task-clock/ {print $1}' >>"$work/times$back$set"
        done
    done
    for set in -Ccp437 -Cutf8 -Cauto; do
        printf '%-5s %-8s %s ms\n' "${back:-pcl}" "$set" \
            "$(sort -n "$work/times$back$set" | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')"
    done
done
