# An option that neither the program nor the window system knows ends the
# start with a message and status 2, as the command-line modes do; a typo must
# not open the viewer as if nothing had been asked.
set(scratch "${WORK}/unknown-option")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
set(environment "HOME=${scratch}" "XDG_CACHE_HOME=${scratch}/cache" "XDG_CONFIG_HOME=${scratch}/config"
    "QT_QPA_PLATFORM=offscreen")
set(failed "")
foreach(arguments "--fnd;gif" "SOME.CAT;-x" "--bogus;--;FILE.CAT")
  list(GET arguments 0 first)
  execute_process(COMMAND env -i ${environment} ${PROGRAM} ${arguments}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(first MATCHES "^-")
    set(option "${first}")
  else()
    list(GET arguments 1 option)
  endif()
  if(NOT status STREQUAL "2" OR NOT err MATCHES "morlevix: unknown option: ${option}\nTry 'morlevix --help'.")
    string(APPEND failed "\n  ${arguments}: status '${status}', stderr '${err}'")
  endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")
if(failed)
  message(FATAL_ERROR "unknown options:${failed}")
endif()
