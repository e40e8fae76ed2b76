# Runs a GUI test binary without DISPLAY: it must fail and say why.
# cmake -DTEST_BINARY=<path> -P check_display_message.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY "${TEST_BINARY}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "a GUI test without DISPLAY passed instead of failing")
endif()
if(NOT errors MATCHES "needs an X display: run under xvfb-run -a")
  message(FATAL_ERROR "a GUI test without DISPLAY did not say why: ${output}${errors}")
endif()
