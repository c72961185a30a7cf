# lint_output.cmake - quorvel-probe --lint on the sample lists, in English and in Japanese,
# compared byte for byte with the expected diagnostics (standard output, then the summary
# from standard error): the same files for the native and the Windows probe, so both
# builds name the same mistakes at the same lines in both languages. Run by ctest:
# cmake -DPROBE=... -DEMULATOR=... -DSAMPLES=... -DEXPECTED=... -P lint_output.cmake
set(failures "")
set(compared 0)
foreach(list games-utf8.xml games-sjis.xml lint-mistakes.xml)
  get_filename_component(name ${list} NAME_WE)
  foreach(lang en ja)
    set(expected ${name}.lint.txt)
    if(lang STREQUAL "ja")
      set(expected ${name}.lint.ja.txt)
    endif()
    file(READ ${EXPECTED}/${expected} want)
    execute_process(COMMAND ${EMULATOR} ${PROBE} --lang ${lang} --lint ${list}
                    WORKING_DIRECTORY ${SAMPLES}
                    OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE status)
    math(EXPR compared "${compared} + 1")
    if(NOT status EQUAL 1)
      string(APPEND failures "${list} (${lang}): exit ${status}, want 1: ${err}\n")
    elseif(NOT "${got}${err}" STREQUAL want)
      string(APPEND failures "${list} (${lang}): diagnostics differ from ${expected}:\n${got}${err}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${compared} runs, diagnostics as expected")
