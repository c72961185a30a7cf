# lint_output.cmake - quorvel-probe --lint on the sample lists, compared byte for byte with
# the expected diagnostics (standard output, then the summary from standard error), the
# same files for the native and the Windows probe. Run by ctest from the samples folder:
# cmake -DPROBE=... -DEMULATOR=... -DSAMPLES=... -DEXPECTED=... -P lint_output.cmake
set(failures "")
foreach(list games-utf8.xml games-sjis.xml lint-mistakes.xml)
  get_filename_component(name ${list} NAME_WE)
  file(READ ${EXPECTED}/${name}.lint.txt want)
  execute_process(COMMAND ${EMULATOR} ${PROBE} --lint ${list}
                  WORKING_DIRECTORY ${SAMPLES}
                  OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 1)
    string(APPEND failures "${list}: exit ${status}, want 1: ${err}\n")
  elseif(NOT "${got}${err}" STREQUAL want)
    string(APPEND failures "${list}: diagnostics differ from ${name}.lint.txt:\n${got}${err}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "3 lists, diagnostics as expected")
