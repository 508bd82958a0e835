# The PostScript Type 3 font of the glyphs that the resident fonts lack,
# made by psglyphs, a host tool built here, from the same drawings as the
# soft fonts 149 and 150 (cmake/fonts.cmake, which also defines
# smalltxt_glyph_source), so that both back ends print the same dots.
add_executable(psglyphs
  ${PROJECT_SOURCE_DIR}/tools/fontpack/psglyphs.cpp
  ${PROJECT_SOURCE_DIR}/tools/fontpack/drawing_reader.cpp)
target_compile_options(psglyphs PRIVATE ${SMALLTXT_WARNINGS})

set(SMALLTXT_PS_GLYPH_DRAWINGS
  ${PROJECT_SOURCE_DIR}/src/fonts/font149.txt
  ${PROJECT_SOURCE_DIR}/src/fonts/font150.txt)
set(SMALLTXT_PS_GLYPHS_SOURCE ${CMAKE_BINARY_DIR}/generated/ps_glyph_font.cpp)
smalltxt_glyph_source(psglyphs ${SMALLTXT_PS_GLYPHS_SOURCE}
  "Making the PostScript glyph font SmalltxtGlyphs" ${SMALLTXT_PS_GLYPH_DRAWINGS})
