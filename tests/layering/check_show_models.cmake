# The models that move with the music are the show's: outside audio/, which makes the spectrum, no
# engine file names it, so a model that reads it (the tank, say) cannot sit in the engine. Run with
# -DSOURCE=<tree>.
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/engine/*.h ${SOURCE}/engine/*.cpp)
list(FILTER files EXCLUDE REGEX "^engine/audio/")
set(failures "")
foreach(file ${files})
  file(STRINGS ${SOURCE}/${file} lines REGEX "vortSpectrum")
  if(lines)
    string(APPEND failures "${file}: ${lines}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "engine files outside audio/ read the spectrum; a model driven by the music belongs in show/:\n${failures}")
endif()
message(STATUS "the spectrum is read by audio/ and the show only")
