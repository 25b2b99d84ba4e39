# Configures the tool alone (tests off) in a scratch folder: it needs neither
# GoogleTest nor the fixtures, and its targets are the library and the tool.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH} -DMAPWRIGHT_TESTS=OFF
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the tool alone failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH} --target help
                OUTPUT_VARIABLE targets RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the targets failed: ${result}")
endif()
if(NOT targets MATCHES "\\.\\.\\. mapwright\n")
  message(FATAL_ERROR "the tool is not a target:\n${targets}")
endif()
foreach(target mapwright_tests mapwright_fixture make_example load_bench)
  if(targets MATCHES "\\.\\.\\. ${target}\n")
    message(FATAL_ERROR "${target} is built with the tool alone")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
