# cmake --install: the program, its manual page, the README and the fonts'
# licence (the soft fonts are drawn from DejaVu, which asks for it).
include(GNUInstallDirs)
# The program by its file: the target is made after the fragments are read.
install(PROGRAMS $<TARGET_FILE:smalltxt> DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/smalltxt.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/src/fonts/LICENSE-DejaVu
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
