# Builds the two layering probes in the build tree BUILD: on the engine's include path an engine
# header compiles and a show header is not found, so no engine file can include one.
function(build_probe name result output)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target vort_layering_${name}_probe
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${result} ${status} PARENT_SCOPE)
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

build_probe(engine status text)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "an engine header does not compile on the engine's include path:\n${text}")
endif()
build_probe(show status text)
if(status EQUAL 0)
  message(FATAL_ERROR "a show header compiled on the engine's include path")
endif()
if(NOT text MATCHES "show/assets\\.h: No such file or directory")
  message(FATAL_ERROR "the show probe failed, but not for want of the show header:\n${text}")
endif()
message(STATUS "show headers are out of the engine's reach")
