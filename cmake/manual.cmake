# The manual page must render without a single warning in both formatters.
# A check whose formatter is not installed is reported as skipped.
if(SMALLTXT_TESTS)
  set(SMALLTXT_MANUAL ${PROJECT_SOURCE_DIR}/docs/smalltxt.1)
  find_program(SMALLTXT_GROFF groff)
  find_program(SMALLTXT_MANDOC mandoc)

  function(smalltxt_manual_test name formatter)
    if(formatter)
      add_test(NAME ${name} COMMAND ${formatter} ${ARGN} ${SMALLTXT_MANUAL})
      # Both report warnings on the error stream; any output fails.
      set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION ".")
    else()
      add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "formatter not installed")
      set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "formatter not installed")
    endif()
  endfunction()

  smalltxt_manual_test(manual_renders_in_groff_without_warnings "${SMALLTXT_GROFF}" -man -ww -z)
  smalltxt_manual_test(manual_passes_mandoc_lint "${SMALLTXT_MANDOC}" -Tlint)
endif()
