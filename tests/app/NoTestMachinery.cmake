# The program links none of the test library: no seam, no test driver, and
# no symbol the test library defines itself.
execute_process(COMMAND nm -C ${PROGRAM} OUTPUT_VARIABLE program RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]*(seams::|TestDriver)[^\n]*" named "${program}")

# The test library's own definitions (not the weak ones it shares with
# everyone, such as template instances), compared by their mangled names.
execute_process(COMMAND nm --defined-only ${TESTING} OUTPUT_VARIABLE library)
execute_process(COMMAND nm ${PROGRAM} OUTPUT_VARIABLE mangled)
string(REGEX MATCHALL "[^\n]* [TDBR] [^\n]+" owned "${library}")
set(shared "")
foreach(line IN LISTS owned)
  string(REGEX REPLACE "^.* [TDBR] " "" symbol "${line}")
  string(FIND "${mangled}" " ${symbol}\n" at)
  if(at GREATER -1)
    list(APPEND shared "${symbol}")
  endif()
endforeach()

if(named OR shared)
  list(JOIN named "\n  " namedText)
  list(JOIN shared "\n  " sharedText)
  message(FATAL_ERROR "the program holds test machinery:\n  ${namedText}\n  ${sharedText}")
endif()
