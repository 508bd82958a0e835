# The two stored soft-font sets. fontpack, a host tool built here, packs the
# glyph drawings of src/fonts/ into constant data at build time; the
# build needs no font library.
set(SMALLTXT_FONTPACK_DIR ${PROJECT_SOURCE_DIR}/tools/fontpack)
add_executable(fontpack
  ${SMALLTXT_FONTPACK_DIR}/fontpack.cpp
  ${SMALLTXT_FONTPACK_DIR}/drawing_reader.cpp
  ${SMALLTXT_FONTPACK_DIR}/soft_font_stream.cpp)
target_include_directories(fontpack PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(fontpack PRIVATE ${SMALLTXT_WARNINGS})

# In the order of the sets: 147, 149, 150, 148.
set(SMALLTXT_FONT_DRAWINGS
  ${PROJECT_SOURCE_DIR}/src/fonts/font147.txt
  ${PROJECT_SOURCE_DIR}/src/fonts/font149.txt
  ${PROJECT_SOURCE_DIR}/src/fonts/font150.txt
  ${PROJECT_SOURCE_DIR}/src/fonts/font148.txt)
# A source made by a host tool from glyph drawings: tool OUTPUT DRAWINGS...,
# added to the generated sources.
function(smalltxt_glyph_source tool output comment)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${tool} ${output} ${ARGN}
    DEPENDS ${tool} ${ARGN}
    COMMENT "${comment}"
    VERBATIM)
  set(SMALLTXT_GENERATED_SOURCES ${SMALLTXT_GENERATED_SOURCES} ${output} PARENT_SCOPE)
endfunction()

set(SMALLTXT_FONT_SETS_SOURCE ${CMAKE_BINARY_DIR}/generated/font_sets.cpp)
smalltxt_glyph_source(fontpack ${SMALLTXT_FONT_SETS_SOURCE}
  "Packing the soft-font sets p6pt and l6pt" ${SMALLTXT_FONT_DRAWINGS})
