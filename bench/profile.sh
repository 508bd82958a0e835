#!/bin/bash
# Where the time goes: perf profiles of the four benchmark jobs on the
# corpus, from a Release build with frame pointers (build-prof).
#
# usage: bench/profile.sh [REPORT_LINES]     (environment: JOBS=4, BENCH_DATA)
# Writes build-prof/profile-*.data and prints each job's top functions by
# self time. Without perf, callgrind (valgrind) counts instructions instead.
set -euo pipefail
REPO=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
JOBS=${JOBS:-4}
LINES=${1:-20}
BENCH_DATA=${BENCH_DATA:-$REPO/build/bench-data}
BUILD=$REPO/build-prof

cmake -S "$REPO" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DSMALLTXT_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-fno-omit-frame-pointer -g" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target smalltxt smalltxt_bench >/dev/null
CORPUS=$("$BUILD/bench/smalltxt_bench" --corpus-only --cache "$BENCH_DATA")

run() {
    local name=$1
    shift
    echo "=== $name: smalltxt $*"
    if command -v perf >/dev/null && perf record -q -F 10000 -g -o "$BUILD/profile-$name.data" \
        "$BUILD/smalltxt" "$@" -P/dev/null "$CORPUS" >/dev/null 2>&1; then
        perf report -i "$BUILD/profile-$name.data" --no-children --stdio -g none \
            --percent-limit 0.5 2>/dev/null | grep -v '^#' | grep -v '^$' | head -n "$LINES"
    else
        valgrind --tool=callgrind --callgrind-out-file="$BUILD/profile-$name.callgrind" \
            "$BUILD/smalltxt" "$@" -P/dev/null "$CORPUS" >/dev/null 2>&1
        callgrind_annotate --inclusive=yes "$BUILD/profile-$name.callgrind" | head -n $((LINES + 20))
    fi
}

run pcl-defaults
run ps-defaults -Mps
run pcl-n5g2h4 -n5 -g2 -h4
run ps-n5g2h4 -Mps -n5 -g2 -h4
