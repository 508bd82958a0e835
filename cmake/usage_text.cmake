# The usage text is stored scrambled: a host tool, sharing the program's
# keystream, turns src/run/usage.txt into a generated source.
add_executable(scramble_text
  ${PROJECT_SOURCE_DIR}/tools/scramble_text.cpp
  ${PROJECT_SOURCE_DIR}/src/run/text_keystream.cpp)
target_include_directories(scramble_text PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(scramble_text PRIVATE ${SMALLTXT_WARNINGS})

set(SMALLTXT_USAGE_TEXT_SOURCE ${CMAKE_BINARY_DIR}/generated/usage_text_data.cpp)
add_custom_command(
  OUTPUT ${SMALLTXT_USAGE_TEXT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND scramble_text ${PROJECT_SOURCE_DIR}/src/run/usage.txt ${SMALLTXT_USAGE_TEXT_SOURCE}
  DEPENDS scramble_text ${PROJECT_SOURCE_DIR}/src/run/usage.txt
  COMMENT "Storing the usage text scrambled"
  VERBATIM)
list(APPEND SMALLTXT_GENERATED_SOURCES ${SMALLTXT_USAGE_TEXT_SOURCE})
