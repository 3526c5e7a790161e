# Builds the layering probes in the build tree BUILD. On the engine's include path an engine header
# compiles and a show header is not found, so no engine file can include one; on the include path
# of one engine folder, a header of a lower layer is found and one of a higher layer or of the same
# layer is not, so the folders' order is kept by the build itself; on the include path of host/,
# the top one, a program's header is not found.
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

# Each probe that must fail, and the header whose absence must be the reason.
set(refused show:show/assets.h programs:programs/vort/options.h engine_programs:programs/vort-capture/options.h
  upward:effects/glow.h sideways:geometry/mesh.h)
foreach(entry ${refused})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 probe)
  list(GET entry 1 header)
  build_probe(${probe} status text)
  if(status EQUAL 0)
    message(FATAL_ERROR "the ${probe} probe compiled: ${header} was within reach")
  endif()
  string(REPLACE "." "\\." pattern ${header})
  if(NOT text MATCHES "${pattern}: No such file or directory")
    message(FATAL_ERROR "the ${probe} probe failed, but not for want of ${header}:\n${text}")
  endif()
  message(STATUS "${probe}: ${header} is out of reach")
endforeach()
