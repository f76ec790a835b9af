# The program's command-line modes run where there is no display: the search
# of the bundled samples, its exit statuses, and --version.
set(scratch "${WORK}/find-without-display")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
set(environment "HOME=${scratch}" "XDG_CACHE_HOME=${scratch}/cache" "XDG_CONFIG_HOME=${scratch}/config")
set(failed "")

execute_process(COMMAND env -i ${environment} ${PROGRAM} --find "zmodem driver" --catdir "${SAMPLES}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
set(expected "${SAMPLES}/COMMS.CAT\tModems & Telecom\tZMDRV.ZIP\tZmodem driver with crash recovery\t15-Jun-93\t655\t41984\n")
if(NOT status STREQUAL "0" OR NOT out STREQUAL expected)
  string(APPEND failed "\n  --find: status '${status}', stdout '${out}', stderr '${err}'")
endif()

execute_process(COMMAND env -i ${environment} ${PROGRAM} --find "no-such-thing-anywhere" --catdir "${SAMPLES}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status STREQUAL "1" OR NOT out STREQUAL "")
  string(APPEND failed "\n  --find without a match: status '${status}', stdout '${out}', stderr '${err}'")
endif()

execute_process(COMMAND env -i ${environment} ${PROGRAM} --find zmodem
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status STREQUAL "2" OR NOT err MATCHES "^morlevix: no catalogs directory is defined")
  string(APPEND failed "\n  --find without a directory: status '${status}', stderr '${err}'")
endif()

execute_process(COMMAND env -i ${environment} ${PROGRAM} --version
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status STREQUAL "0" OR NOT out STREQUAL "morlevix 1.0\n")
  string(APPEND failed "\n  --version: status '${status}', stdout '${out}', stderr '${err}'")
endif()
file(REMOVE_RECURSE "${scratch}")
if(failed)
  message(FATAL_ERROR "the command line without a display:${failed}")
endif()
