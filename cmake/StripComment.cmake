# Run by CPack after the install into the package's folder: strips the
# .comment and .note sections from the program and its windows module, as Debian's own packaging
# does (the build id's note stays).
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/libexec/morlevix/*.so")
if(NOT programs)
  message(FATAL_ERROR "StripComment: no program under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_MORLEVIX_STRIP} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "StripComment: ${CPACK_MORLEVIX_STRIP} failed on ${program}")
  endif()
endforeach()
