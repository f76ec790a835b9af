# The program started where there is no display says so and ends with status 1
# instead of running where nobody sees it. Each case is the environment it
# gets (entries separated by '|'); an empty variable is no display either.
set(expected "morlevix: cannot open a display (DISPLAY or WAYLAND_DISPLAY is not set)\n")
set(cases "nothing" "DISPLAY=" "WAYLAND_DISPLAY=" "DISPLAY=|WAYLAND_DISPLAY=|QT_QPA_PLATFORM=" "HOME=/tmp|LANG=C.UTF-8")
set(failed "")
foreach(case IN LISTS cases)
  set(environment "")
  if(NOT case STREQUAL "nothing")
    string(REPLACE "|" ";" environment "${case}")
  endif()
  execute_process(COMMAND env -i ${environment} ${PROGRAM}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT status STREQUAL "1" OR NOT err STREQUAL expected OR NOT out STREQUAL "")
    string(APPEND failed "\n  with ${case}: status '${status}', stderr '${err}', stdout '${out}'")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "without a display the program must say so and end with status 1:${failed}")
endif()
