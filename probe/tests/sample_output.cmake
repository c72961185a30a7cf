# sample_output.cmake - the probe's CSV for both sample lists and both plug-ins, compared
# byte for byte with the expected files (the same files for the native and the Windows
# probe). Run by ctest: cmake -DPROBE=... -DEMULATOR=... -DSAMPLES=... -DEXPECTED=...
# -DNUMERIC=... -P sample_output.cmake
set(failures "")
foreach(plugin Quorvel Quorvel_PriceNumeric)
  if(plugin STREQUAL "Quorvel")
    set(plugin_args "")
  else()
    set(plugin_args --plugin ${NUMERIC})
  endif()
  file(READ ${EXPECTED}/games-${plugin}.csv want)
  foreach(list games-utf8.xml games-sjis.xml)
    execute_process(COMMAND ${EMULATOR} ${PROBE} --csv ${plugin_args} ${SAMPLES}/${list}
                    OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      string(APPEND failures "${plugin} ${list}: exit ${status}: ${err}\n")
    elseif(NOT got STREQUAL want)
      string(APPEND failures "${plugin} ${list}: output differs from games-${plugin}.csv:\n${got}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "4 runs, output as expected")
