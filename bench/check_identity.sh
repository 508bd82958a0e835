#!/bin/bash
# Byte identity of smalltxt between two versions: builds both (Release, the
# smalltxt target only), runs both over the benchmark corpus, a slice of it
# and made-up inputs under many option sets, and compares the SHA-256 of the
# job, of standard output and of standard error, and the exit code.
#
# usage: bench/check_identity.sh [FROM [TO]]
#   FROM  a commit (default HEAD~1)
#   TO    a commit, or "worktree" for the working tree as it stands (default)
# environment:
#   JOBS=4                 build parallelism
#   CORPUS=path            the 20 MB corpus (default: made by smalltxt_bench in
#                          BENCH_DATA, default build/bench-data)
#   FROM_BIN=, TO_BIN=     use these binaries instead of building
#   KEEP=1                 keep the scratch directory
# Prints one line per set and a summary; exits 1 on any difference.
set -euo pipefail

FROM=${1:-HEAD~1}
TO=${2:-worktree}
JOBS=${JOBS:-4}
REPO=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
BENCH_DATA=${BENCH_DATA:-$REPO/build/bench-data}
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/smalltxt-identity.XXXXXX")
cleanup() {
    if [ "${KEEP:-0}" = 1 ]; then
        echo "kept $SCRATCH"
    else
        rm -rf "$SCRATCH"
    fi
}
trap cleanup EXIT

# The source tree of a version: the working tree itself, or the commit's
# files unpacked in the scratch directory (an archive, so that the shared
# repository gets no worktree of its own to clean up).
source_of() {
    local version=$1 label=$2
    if [ "$version" = worktree ]; then
        TREE=$REPO
        return
    fi
    TREE=$SCRATCH/src-$label
    mkdir -p "$TREE"
    git -C "$REPO" archive --format=tar "$version" | tar -x -C "$TREE"
}

# Builds the smalltxt target of a version into BUILT.
build_version() {
    local version=$1 label=$2 build=$SCRATCH/build-$2
    source_of "$version" "$label"
    echo "building $label ($version)" >&2
    cmake -S "$TREE" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSMALLTXT_TESTS=OFF >"$build.log" 2>&1 &&
        cmake --build "$build" -j "$JOBS" --target smalltxt >>"$build.log" 2>&1 ||
        { cat "$build.log" >&2; echo "build of $label failed" >&2; exit 2; }
    BUILT=$build/smalltxt
}

corpus_path() {
    if [ -n "${CORPUS:-}" ]; then
        echo "$CORPUS"
        return
    fi
    local build=$SCRATCH/build-bench
    cmake -S "$REPO" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSMALLTXT_TESTS=OFF >"$build.log" 2>&1 &&
        cmake --build "$build" -j "$JOBS" --target smalltxt_bench >>"$build.log" 2>&1 ||
        { cat "$build.log" >&2; echo "build of smalltxt_bench failed" >&2; exit 2; }
    "$build/bench/smalltxt_bench" --corpus-only --cache "$BENCH_DATA"
}

# Inputs besides the corpus, the same for both versions.
make_inputs() {
    local in=$1 i
    mkdir -p "$in"
    head -c 3000000 "$CORPUS" >"$in/slice.h"
    # Three files of very different size, for the new-file placements.
    head -c 40000 "$CORPUS" >"$in/small.h"
    # (tail ends on SIGPIPE once head has its bytes)
    tail -c +40001 "$CORPUS" | head -c 400000 >"$in/medium.h" || true
    tail -c +440001 "$CORPUS" | head -c 3000 >"$in/tiny.h" || true
    # Every byte value, over and over, for the dumps.
    for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >"$in/bytes256"
    for i in $(seq 1 200); do cat "$in/bytes256"; done >"$in/binary.bin"
    {
        printf 'plain line\n\tone tab\n\t\ttwo tabs\tand more\n'
        printf 'bold: b\bbo\bol\bld\b\n'
        printf 'under: _\bu_\bn_\bd_\be_\br\n'
        printf 'overstrike stack: a\b\b\bxyz\b\b\bABC\n'
        printf 'crlf line\r\nlone cr\rafter cr\n'
        printf 'form feed\fsame line after feed\nnext\n\f\n'
        printf 'high bytes: \200\201\237\240\300\341\376\377 del:\177 nul:\000 x\n'
        printf 'ctrl: \001\002\003\033 end\n'
        for i in $(seq 1 40); do printf '%0600d\n' "$i"; done
        for i in $(seq 1 40); do printf '%*s%s\n' $((i * 3)) '' "indent $i"; done
        printf 'before ctrl-z\032after ctrl-z\n'
        printf 'no final line end'
    } >"$in/special.txt"
    for i in $(seq 1 30); do cat "$in/special.txt"; printf '\n'; done >"$in/special30.txt"
    # UTF-8: letters of code page 437, others it lacks, a wide one, bad bytes.
    for i in $(seq 1 300); do
        printf 'Gr\303\274\303\237e %d caf\303\251 \342\200\224 \342\200\234q\342\200\235 \342\206\222 \303\205 \302\275\n' "$i"
        printf '\342\224\234\342\224\200\342\224\200 \316\261\316\262\316\263 \316\243\316\251 \342\210\210 \342\211\245 \302\261 \302\262\n'
        printf '\tWide: \346\274\242\345\255\227 \360\237\230\200 bad: \377\376 \300\200 end\n'
    done >"$in/utf8.txt"
}

# name | standard input ("-" for none) | arguments | environment words (none
# when left out); @X@ stand for the inputs.
SETS=$(cat <<'EOF'
pcl defaults|-|@SLICE@
ps defaults|-|-Mps @SLICE@
pcl defaults, full corpus|-|@CORPUS@
ps defaults, full corpus|-|-Mps @CORPUS@
pcl -n5 -g2 -h4, full corpus|-|-n5 -g2 -h4 @CORPUS@
ps -n5 -g2 -h4, full corpus|-|-Mps -n5 -g2 -h4 @CORPUS@
pcl special input|-|@SPECIAL@
ps special input|-|-Mps @SPECIAL@
pcl dump -BX|-|-BX @BINARY@
pcl dump -Bx.|-|-Bx. @BINARY@
pcl dump -Bo|-|-Bo @BINARY@
pcl dump -Bb|-|-Bb -n5 @BINARY@
ps dump -Bx|-|-Mps -Bx @BINARY@
ps dump -Bo. -Fp|-|-Mps -Bo. -Fp @BINARY@
pcl proportional -Fp|-|-Fp @SPECIAL@
ps proportional -Fp|-|-Mps -Fp @SLICE@
pcl landscape -Ol|-|-Ol @SLICE@
ps landscape -Ol -h4|-|-Mps -Ol -h4 @SLICE@
pcl marks -g1|-|-g1 @SPECIAL@
ps marks -g1|-|-Mps -g1 @SPECIAL@
pcl marks -g2|-|-g2 @SLICE@
pcl marks -g3 -t4|-|-g3 -t4 @SPECIAL@
ps marks -g3|-|-Mps -g3 @SPECIAL@
pcl marks -g12|-|-g12 @SPECIAL@
ps marks -g12 -t4|-|-Mps -g12 -t4 @SLICE@
pcl frame -f0|-|-f0 @SLICE@
pcl frame -f1|-|-f1 -s3 @SLICE@
ps frame -f1|-|-Mps -f1 @SPECIAL@
pcl frame -f2|-|-f2 @SPECIAL@
ps frame -f2|-|-Mps -f2 @SLICE@
ps frame -f3 -c100 -l100|-|-Mps -f3 -c100 -l100 @SLICE@
pcl wrap -w1|-|-w1 @SPECIAL30@
ps wrap -w1|-|-Mps -w1 -c60 @SPECIAL30@
pcl wrap -w-1|-|-w-1 @SPECIAL30@
ps wrap -w-1 -Fp|-|-Mps -w-1 -Fp @SPECIAL30@
pcl range -a3 -z7|-|-a3 -z7 @SLICE@
ps range -a2 -z4|-|-Mps -a2 -z4 @SLICE@
pcl two-sided -2o|-|-2o @SLICE@
pcl two-sided -2e|-|-2e @SLICE@
ps two-sided -2e|-|-Mps -2e @SLICE@
ps two-sided -2 (odd only to a file)|-|-Mps -2 @SMALL@ @MEDIUM@
pcl files -Nx -h4|-|-Nx -h4 @SMALL@ @TINY@ @MEDIUM@ @TINY@
ps files -Nx|-|-Mps -Nx @MEDIUM@ @TINY@ @SMALL@
pcl files -Nh -n5|-|-Nh -n5 @SMALL@ @TINY@ @MEDIUM@
ps files -Nl|-|-Mps -Nl @TINY@ @SMALL@ @TINY@
pcl files -Np|-|-Np @TINY@ @SMALL@
pcl files -Ns -2e|-|-Ns -2e @TINY@ @SMALL@ @TINY@
pcl -h4|-|-h4 @SLICE@
ps -h0|-|-Mps -h0 @SLICE@
pcl -h1 -n5|-|-h1 -n5 @SLICE@
ps -n5|-|-Mps -n5 @SLICE@
pcl -n-10|-|-n-10 @SLICE@
ps -n-10 -1e|-|-Mps -n-10 -1e @SLICE@
pcl tabs -t4|-|-t4 @SPECIAL30@
ps form feeds -Eon|-|-Mps -Eon @SPECIAL30@
pcl form feeds -Eon -Zon|-|-Eon -Zon @SPECIAL30@
pcl -v2 messages|-|-v2 @SMALL@ @TINY@
ps -v3 messages|-|-Mps -v3 @SMALL@
pcl -v4 messages|-|-v4 @TINY@
pcl stdin to stdout|@SLICE@|-Pstdout
ps stdin to stdout -v3|@SPECIAL30@|-Mps -v3 -Pstdout
pcl prescan only -0|-|-0 @SMALL@ @MEDIUM@ @TINY@
ps prescan report -Jon -v2|-|-Mps -Jon -v2 @MEDIUM@ @SPECIAL@
pcl -c132 -s3 -l100 -b20 -u30 -o200 -e10|-|-c132 -s3 -l100 -b20 -u30 -o200 -e10 @SLICE@
pcl -Cutf8|-|-Cutf8 @UTF8@
ps -Cutf8 -h4|-|-Mps -Cutf8 -h4 @UTF8@
pcl -Clatin1 -Fp|-|-Clatin1 -Fp @SPECIAL@
ps -Clatin1|-|-Mps -Clatin1 @SPECIAL@
ps -Ccp437 bytes|-|-Mps -Ccp437 @BINARY@
pcl -Cutf8 slice|-|-Cutf8 @SLICE@
ps -Cutf8 -n5 -g2 slice|-|-Mps -Cutf8 -n5 -g2 @SLICE@
pcl -pletter|-|-pletter @SLICE@
ps -pletter -n5 -g2 -h4|-|-Mps -pletter -n5 -g2 -h4 @SLICE@
pcl -plegal -Ol|-|-plegal -Ol @SLICE@
ps -plegal -Ol -h4|-|-Mps -plegal -Ol -h4 @SLICE@
error: unknown paper|-|-Mps -pa5 @SMALL@
ps -pa4 named|-|-Mps -pa4 @SMALL@
pcl -pletter -l140 runs off|-|-pletter -l140 @SMALL@
ps PAPERSIZE letter|-|-Mps @SMALL@|PAPERSIZE=letter
a file that does not exist, and one that does|-|@SLICE@ /nonexistent/file.h
error: unknown option|-|-q @SLICE@
error: the output is an input|-|-P@VICTIM@ @VICTIM@
EOF
)

# Runs one set with a binary; prints "job-sha stdout-sha stderr-sha exit".
# The job is the file -P names (a set without -P gets the same file for
# both versions, since its name can show in the messages); -P alone or
# -Pstdout put it into stdout.
run_set() {
    local binary=$1 stdin=$2 args=$3 run=$SCRATCH/run status word job=$SCRATCH/run/job
    local -a words envs
    read -r -a envs <<<"${4:-}"
    read -r -a words <<<"$args"
    case " $args " in *" -P"*) job=none ;; *) words+=("-P$job") ;; esac
    for word in "${words[@]}"; do
        case $word in -P | -Pstdout | -P[0-9]) ;; -P*) job=${word#-P} ;; esac
    done
    [ "$job" = none ] || rm -f "$job"
    cp "$SCRATCH/in/tiny.h" "$SCRATCH/in/victim.h" # the output-is-an-input set may harm it
    [ "$stdin" = - ] && stdin=/dev/null
    status=0
    (cd "$run" && env -i PATH=/usr/bin:/bin TZ=UTC LC_ALL=C PAPERSIZE=a4 SOURCE_DATE_EPOCH=1700000000 \
        USER=identity HOST=check "${envs[@]}" setsid -w timeout 300 "$binary" "${words[@]}" \
        <"$stdin" >"$run/stdout" 2>"$run/stderr") || status=$?
    local jobSum=none
    [ "$job" != none ] && [ -f "$job" ] && jobSum=$(sha256sum <"$job" | cut -c1-64)
    echo "$jobSum $(sha256sum <"$run/stdout" | cut -c1-64) $(sha256sum <"$run/stderr" | cut -c1-64) $status"
}

substitute() {
    local text=$1 in=$SCRATCH/in
    text=${text//@CORPUS@/$CORPUS}
    text=${text//@SLICE@/$in/slice.h}
    text=${text//@SMALL@/$in/small.h}
    text=${text//@MEDIUM@/$in/medium.h}
    text=${text//@TINY@/$in/tiny.h}
    text=${text//@VICTIM@/$in/victim.h}
    text=${text//@BINARY@/$in/binary.bin}
    text=${text//@SPECIAL@/$in/special.txt}
    text=${text//@SPECIAL30@/$in/special30.txt}
    text=${text//@UTF8@/$in/utf8.txt}
    echo "$text"
}

main() {
    local from_bin=${FROM_BIN:-} to_bin=${TO_BIN:-}
    [ -n "$from_bin" ] || { build_version "$FROM" from; from_bin=$BUILT; }
    [ -n "$to_bin" ] || { build_version "$TO" to; to_bin=$BUILT; }
    CORPUS=$(corpus_path)
    [ "$(stat -c %s "$CORPUS")" = 20000000 ] || { echo "bad corpus $CORPUS" >&2; exit 2; }
    mkdir -p "$SCRATCH/run"
    make_inputs "$SCRATCH/in"
    echo "comparing ${FROM_BIN:-$FROM} ($from_bin) with ${TO_BIN:-$TO} ($to_bin)"
    local sets=0 differ=0 name stdin args envs a b
    local -a sums
    while IFS='|' read -r name stdin args envs; do
        [ -n "$name" ] || continue
        stdin=$(substitute "$stdin")
        args=$(substitute "$args")
        a=$(run_set "$from_bin" "$stdin" "$args" "$envs")
        b=$(run_set "$to_bin" "$stdin" "$args" "$envs")
        sets=$((sets + 1))
        if [ "$a" = "$b" ]; then
            read -r -a sums <<<"$a"
            printf 'same    %-44s job %.12s stdout %.8s stderr %.8s exit %s\n' "$name" "${sums[@]}"
        else
            differ=$((differ + 1))
            printf 'DIFFER  %-44s %s\n' "$name" "$(describe "$a" "$b")"
        fi
    done <<<"$SETS"
    echo "$sets sets, $differ differ"
    [ "$differ" = 0 ]
}

# Which of job, stdout, stderr and exit code differ.
describe() {
    local -a a b
    read -r -a a <<<"$1"
    read -r -a b <<<"$2"
    local parts=() names=(job stdout stderr exit) i
    for i in 0 1 2 3; do
        [ "${a[$i]}" = "${b[$i]}" ] || parts+=("${names[$i]}")
    done
    echo "${parts[*]} (exit ${a[3]} vs ${b[3]})"
}

main
