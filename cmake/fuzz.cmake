# The fuzz targets (fuzz/), built with clang's libFuzzer when SMALLTXT_FUZZ is
# on: every module is compiled with the fuzzer's coverage and the address and
# undefined-behaviour sanitizers, each target links the fuzzer's main.
# `make fuzz` runs each of them for FUZZ_SECONDS.
if(NOT SMALLTXT_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "SMALLTXT_FUZZ needs clang (CXX=clang++)")
endif()

# One target a line, sorted; each is fuzz/<name>.cpp with its seeds in
# fuzz/corpus/<name>/.
set(SMALLTXT_FUZZ_TARGETS
  config_fuzzer
  decoder_fuzzer
  job_fuzzer
  option_mix_fuzzer
  options_fuzzer
  pdf_writer_fuzzer
  reader_fuzzer)

# What the targets share, sorted; the test-side PCL decoder and PDF checker
# check the jobs (they need no test framework).
set(SMALLTXT_FUZZ_SUPPORT_SOURCES
  fuzz/fuzz_support.cpp
  fuzz/job_checks.cpp)
add_library(smalltxt_fuzz_support STATIC
  ${SMALLTXT_FUZZ_SUPPORT_SOURCES}
  tests/support/page_bitmap.cpp
  tests/support/pcl_decoder.cpp
  tests/support/pdf_structure.cpp)
target_include_directories(smalltxt_fuzz_support PUBLIC ${PROJECT_SOURCE_DIR}/fuzz
                                                        ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(smalltxt_fuzz_support PUBLIC smalltxt_core)
# The checks are no part of what is fuzzed: their branches would only make
# the fuzzer keep inputs that the program treats alike, and cost time. Nor
# are they what the sanitizers watch (the test suite's sanitizer build runs
# the same decoder and checker): unchecked, the job target runs a tenth
# faster.
target_compile_options(smalltxt_fuzz_support PRIVATE ${SMALLTXT_WARNINGS}
  -fno-sanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table
  -fno-sanitize=address,undefined)

foreach(target IN LISTS SMALLTXT_FUZZ_TARGETS)
  add_executable(${target} fuzz/${target}.cpp)
  target_link_libraries(${target} PRIVATE smalltxt_fuzz_support)
  target_compile_options(${target} PRIVATE ${SMALLTXT_WARNINGS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endforeach()

# Comparisons are traced so that the fuzzer can put the constants they test
# into its inputs: option words, set names, escape bytes. The layout and the
# devices compare coordinates and counts they computed themselves, in every
# mark of every column; tracing those cost the job target a sixth of its
# rate, and the options target half of its own on wide pages in the
# geometry. Their branches are still counted.
set(SMALLTXT_UNTRACED_SOURCES ${SMALLTXT_SOURCES})
list(FILTER SMALLTXT_UNTRACED_SOURCES INCLUDE REGEX "^src/(layout|output)/")
set_source_files_properties(${SMALLTXT_UNTRACED_SOURCES} PROPERTIES
  COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
