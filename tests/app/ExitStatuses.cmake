# The program's exit status and first message for each kind of start, with no
# display at all: the options are read before the window system starts, so
# a typo is an unknown option (2), and the window system's own options still
# pass on to it (which then finds no display: 1).
cmake_policy(SET CMP0007 NEW)
set(scratch "${WORK}/exit-statuses")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
set(environment "HOME=${scratch}" "XDG_CACHE_HOME=${scratch}/cache" "XDG_CONFIG_HOME=${scratch}/config")
set(display "morlevix: cannot open a display")
# Each case: expected status, the start of standard error, then the arguments.
set(cases
  "2|morlevix: unknown option: --fnd|--fnd|gif"
  "2|morlevix: unknown option: -x|SOME.CAT|-x"
  "2|morlevix: unknown option: -stile|-stile|fusion"
  "2|morlevix: unknown option: --geometry=10x10|--geometry=10x10"
  "2|morlevix: unknown option: -zap|-platform|offscreen|-zap"
  "2|morlevix: unknown option: --nope|-style|--nope|--nope"
  "2|morlevix: --find needs a value|--find"
  "1|${display}|-style|fusion|-reverse|-geometry|100x80+0+0|-qwindowtitle|t|FILE.CAT"
  "1|${display}|--style=fusion|-stylesheet|x.qss|-widgetcount|-display|:9|--|-notanoption"
  "1|${display}|-"
  "0||--find|zmodem|--catdir|${SAMPLES}"
  "1||--find|no-such-thing-anywhere|--catdir|${SAMPLES}"
  "0|morlevix 1.0|--version")
set(failed "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields status err)
  execute_process(COMMAND env -i ${environment} ${PROGRAM} ${fields}
                  RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE gotErr TIMEOUT 60)
  string(LENGTH "${err}" length)
  string(SUBSTRING "${gotErr}${out}" 0 ${length} start)
  if(NOT got STREQUAL status OR NOT start STREQUAL err)
    string(APPEND failed "\n  ${fields}: status '${got}' (wanted ${status}), stderr '${gotErr}'")
  endif()
endforeach()
# Output that cannot be written (a full disk) is an error, not a success:
# status 2 and a message, whatever was to be printed.
if(EXISTS /dev/full)
  set(unwritten
    "--find|zmodem|--catdir|${SAMPLES}"
    "--find|zmodem|--json|--catdir|${SAMPLES}"
    "--which|GIFVU32.ZIP|--catdir|${SAMPLES}"
    "--reindex|--catdir|${SAMPLES}"
    "--help"
    "--version")
  foreach(case IN LISTS unwritten)
    string(REPLACE "|" ";" fields "${case}")
    execute_process(COMMAND env -i ${environment} ${PROGRAM} ${fields}
                    RESULT_VARIABLE got OUTPUT_FILE /dev/full ERROR_VARIABLE gotErr TIMEOUT 60)
    if(NOT got STREQUAL "2" OR NOT gotErr MATCHES "^morlevix: cannot write the output")
      string(APPEND failed "\n  ${fields} into a full disk: status '${got}' (wanted 2), stderr '${gotErr}'")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${scratch}")
if(failed)
  message(FATAL_ERROR "exit statuses:${failed}")
endif()
