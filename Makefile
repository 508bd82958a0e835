# Thin wrapper over CMake: the two commands of the README's Quick start.
BUILD      ?= build
ASAN_BUILD ?= build-asan
PORTABLE_BUILD ?= build-portable
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake
PREFIX     ?= /usr/local

.PHONY: all demo check test asan-test portable-check golden install clean fuzz fuzz-build

all:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# Prints the bundled sample: a PCL job and a PostScript document in out/.
demo: all
	mkdir -p out
	$(BUILD)/smalltxt -Pout/demo.pcl -n5 -h4 examples/listing.c examples/notes.txt
	$(BUILD)/smalltxt -Mps -Pout/demo.ps -n5 -h4 examples/listing.c examples/notes.txt
	@echo "wrote out/demo.pcl and out/demo.ps"

test:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan-test:
	$(CMAKE) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSMALLTXT_SANITIZE=ON
	$(CMAKE) --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The byte-block helpers in their portable form, as on a processor without
# SSE2: the golden jobs, and every job of the identity check byte for byte
# against the usual build.
portable-check: all
	$(CMAKE) -S . -B $(PORTABLE_BUILD) -DCMAKE_BUILD_TYPE=Release -DSMALLTXT_PORTABLE_BLOCKS=ON
	$(CMAKE) --build $(PORTABLE_BUILD) -j $(JOBS)
	cd $(PORTABLE_BUILD) && ctest --output-on-failure -j $(JOBS) -R GoldenJob
	FROM_BIN=$(abspath $(BUILD))/smalltxt TO_BIN=$(abspath $(PORTABLE_BUILD))/smalltxt \
	    JOBS=$(JOBS) bench/check_identity.sh

# Rewrites the stored golden jobs (tests/golden/) from the current build and
# names every file that changed; review those in the commit like code.
golden: all
	SMALLTXT_REGENERATE_GOLDEN=1 $(BUILD)/smalltxt_tests --gtest_filter='Cases/GoldenJob.*' --gtest_brief=1

# The fuzz targets of cmake/fuzz.cmake, each run for FUZZ_SECONDS from its
# seeds in fuzz/corpus/ (what it learns stays in $(FUZZ_BUILD)/corpus/). A
# finding stops the run with its input in $(FUZZ_BUILD)/findings/;
# `make -j4 fuzz` runs the targets side by side. Each target alone writes its
# corpus, so it is not read back from disk every second (-reload=0): that
# listing grew with the corpus and cost long runs their speed.
FUZZ_TARGETS := $(shell sed -n '/^set(SMALLTXT_FUZZ_TARGETS/,/)/p' cmake/fuzz.cmake | \
                  grep -o '[a-z_]*_fuzzer')

fuzz-build:
	CXX=clang++ $(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DSMALLTXT_FUZZ=ON -DSMALLTXT_TESTS=OFF
	$(CMAKE) --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: $(addprefix fuzz-,$(FUZZ_TARGETS))

# A target's own options. The job target's inputs stay within 512 bytes:
# its time follows the lines, columns and pages its files make, and left to
# grow its inputs passed 1,300 bytes in fifteen minutes while its average
# rate fell by more than a third.
FUZZ_OPTIONS_job_fuzzer := -max_len=512

fuzz-%: fuzz-build
	mkdir -p $(FUZZ_BUILD)/corpus/$* $(FUZZ_BUILD)/findings
	$(FUZZ_BUILD)/$* -max_total_time=$(FUZZ_SECONDS) -timeout=30 -rss_limit_mb=2048 -reload=0 \
	    $(FUZZ_OPTIONS_$*) \
	    -dict=fuzz/options.dict -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$*- $(FUZZ_BUILD)/corpus/$* fuzz/corpus/$*

# The whole suite, in the release build and in the sanitizer build, with a
# private print scheduler for the tests of real print queues: the one
# CUPS_SERVER names already, else one started for the run and stopped after
# it (tests/cups/private_cupsd.sh).
check:
	tests/cups/private_cupsd.sh run $(MAKE) test asan-test

# The program, its manual page and its documents below $(PREFIX); DESTDIR
# is honoured for staged installs.
install: all
	$(CMAKE) --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PORTABLE_BUILD) $(FUZZ_BUILD) out

# The throughput benchmark (a program, not a test) on a Release build; its
# corpus and the Markdown table stay in $(BENCH_DATA).
BENCH_DATA ?= $(BUILD)/bench-data
BENCH_ARGS ?=

.PHONY: bench identity

bench:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target smalltxt smalltxt_bench
	$(BUILD)/bench/smalltxt_bench --smalltxt $(BUILD)/smalltxt --cache $(BENCH_DATA) $(BENCH_ARGS)

# Byte identity of every job between two commits: IDENTITY_FROM (default
# HEAD~1) against IDENTITY_TO (default the working tree).
IDENTITY_FROM ?=
IDENTITY_TO ?=

identity:
	bench/check_identity.sh $(IDENTITY_FROM) $(IDENTITY_TO)
