# Thin wrapper over CMake: the two commands of the README's Quick start.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake
PREFIX     ?= /usr/local

.PHONY: all demo check test asan-test golden install clean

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

# Rewrites the stored golden jobs (tests/golden/) from the current build and
# names every file that changed; review those in the commit like code.
golden: all
	SMALLTXT_REGENERATE_GOLDEN=1 $(BUILD)/smalltxt_tests --gtest_filter='Cases/GoldenJob.*' --gtest_brief=1

# The whole suite, in the release build and in the sanitizer build.
check: test asan-test

# The program, its manual page and its documents below $(PREFIX); DESTDIR
# is honoured for staged installs.
install: all
	$(CMAKE) --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) out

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
