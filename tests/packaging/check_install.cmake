# Installs the build into a scratch prefix and checks that the tool and its
# manual page are where users look for them, and that the installed tool runs.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${SCRATCH}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/mapwright share/man/man1/mapwright.1 share/doc/mapwright/scripts.md)
  if(NOT EXISTS ${SCRATCH}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ ${SCRATCH}/share/man/man1/mapwright.1 manual)
file(READ ${SOURCE_DIR}/docs/mapwright.1 committed)
if(NOT manual STREQUAL committed)
  message(FATAL_ERROR "the installed manual page is not docs/mapwright.1")
endif()
execute_process(COMMAND ${SCRATCH}/bin/mapwright --version INPUT_FILE /dev/null
                OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^\nmapwright [0-9]")
  message(FATAL_ERROR "the installed tool does not run: ${result} ${version}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
