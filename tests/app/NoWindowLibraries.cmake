# The program holds no window library and the command-line modes load none:
# the windows come from the window module, which only a start with windows
# loads, and only from where the program lies (never from the current folder
# or a library path the environment names).
cmake_policy(SET CMP0007 NEW)
set(scratch "${WORK}/no-window-libraries")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
set(environment "HOME=${scratch}" "XDG_CACHE_HOME=${scratch}/cache" "XDG_CONFIG_HOME=${scratch}/config")
set(windowing "libQt6|libX11|libxcb|libGL|libEGL|libfontconfig|libfreetype|libglib|libicu|morlevix-windows")
set(failed "")

execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
string(REGEX MATCHALL "NEEDED[^\n]*(${windowing})[^\n]*" needed "${dynamic}")
if(NOT status EQUAL 0 OR needed)
  string(APPEND failed "\n  the program needs: ${needed}")
endif()

# What the dynamic loader opens in each mode, as it reports it itself.
foreach(arguments "--version" "--help" "--find|zmodem|--catdir|${SAMPLES}" "--find|gif|--json|--catdir|${SAMPLES}"
                  "--reindex|--catdir|${SAMPLES}" "--fnd")
  string(REPLACE "|" ";" arguments "${arguments}")
  execute_process(COMMAND env -i ${environment} LD_DEBUG=libs ${PROGRAM} ${arguments}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REGEX MATCHALL "calling init: [^\n]*(${windowing})[^\n]*" loaded "${err}")
  if(loaded)
    string(APPEND failed "\n  ${arguments} loads: ${loaded}")
  endif()
endforeach()

# Alone in a folder, the program finds no module and says so, whatever the
# current folder and the library path offer.
get_filename_component(modules "${MODULE}" DIRECTORY)
file(COPY ${PROGRAM} DESTINATION "${scratch}/bin")
get_filename_component(name "${PROGRAM}" NAME)
execute_process(COMMAND env -i ${environment} QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH=${modules}
                        "${scratch}/bin/${name}"
                WORKING_DIRECTORY "${modules}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT status STREQUAL "2" OR NOT err MATCHES "^morlevix: cannot load the windows \\(libmorlevix-windows.so\\)")
  string(APPEND failed "\n  without its module: status '${status}', stderr '${err}'")
endif()
# A module that is no module is reported as well.
file(WRITE "${scratch}/bin/libmorlevix-windows.so" "not a library")
execute_process(COMMAND env -i ${environment} QT_QPA_PLATFORM=offscreen "${scratch}/bin/${name}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT status STREQUAL "2" OR NOT err MATCHES "^morlevix: cannot load the windows")
  string(APPEND failed "\n  with a broken module: status '${status}', stderr '${err}'")
endif()
file(REMOVE_RECURSE "${scratch}")
if(failed)
  message(FATAL_ERROR "window libraries:${failed}")
endif()
