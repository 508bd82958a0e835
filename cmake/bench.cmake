# Benchmarks are programs to run by hand, outside the default build:
# cmake --build build --target char_decoder_bench
add_executable(char_decoder_bench EXCLUDE_FROM_ALL
  ${PROJECT_SOURCE_DIR}/bench/char_decoder_bench.cpp)
target_link_libraries(char_decoder_bench PRIVATE smalltxt_core)
target_compile_options(char_decoder_bench PRIVATE ${SMALLTXT_WARNINGS})
