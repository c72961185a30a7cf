# fix_output.cmake - quorvel-probe --fix on the sample lists, in English and in Japanese,
# compared byte for byte with the expected corrected lists, diffs and what is left by hand
# (standard error): the same files for the native and the Windows probe, so both builds
# write the same bytes for the same list. The lists are copied beside the output first,
# so that both are named by relative paths under Wine as well. Run by ctest:
# cmake -DPROBE=... -DEMULATOR=... -DSAMPLES=... -DEXPECTED=... -DSCRATCH=... -P fix_output.cmake
# What is left by hand is the list doctor's diagnostics, whose wording is the doctor's:
# they are compared by file, line, severity, CRC and code.
function(diagnostics_only text out)
  string(REGEX REPLACE "(error|warning): ([^ :\n]*): [^\n]*(\\[[a-z0-9-]+\\])\n" "\\1: \\2: \\3\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(failures "")
set(compared 0)
set(work ${SCRATCH}/fix_output)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
foreach(list games-utf8.xml games-sjis.xml lint-mistakes.xml)
  get_filename_component(name ${list} NAME_WE)
  file(COPY ${SAMPLES}/${list} DESTINATION ${work})
  foreach(lang en ja)
    set(suffix "")
    if(lang STREQUAL "ja")
      set(suffix ".ja")
    endif()
    file(REMOVE ${work}/${name}.fixed.xml)
    execute_process(COMMAND ${EMULATOR} ${PROBE} --lang ${lang} --fix ${list} --output ${name}.fixed.xml
                    WORKING_DIRECTORY ${work}
                    OUTPUT_VARIABLE diff ERROR_VARIABLE err RESULT_VARIABLE status)
    math(EXPR compared "${compared} + 1")
    file(READ ${EXPECTED}/${name}.fix.diff want_diff)
    file(READ ${EXPECTED}/${name}.fix${suffix}.txt want_err)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work}/${name}.fixed.xml ${EXPECTED}/${name}.fixed.xml
                    RESULT_VARIABLE differs)
    if(NOT status EQUAL 1)
      string(APPEND failures "${list} (${lang}): exit ${status}, want 1: ${err}\n")
    elseif(differs)
      string(APPEND failures "${list} (${lang}): the corrected list differs from ${name}.fixed.xml\n")
    elseif(NOT "${diff}" STREQUAL "${want_diff}")
      string(APPEND failures "${list} (${lang}): the diff differs from ${name}.fix.diff:\n${diff}\n")
    endif()
    diagnostics_only("${err}" err)
    diagnostics_only("${want_err}" want_err)
    if(failures)
    elseif(NOT "${err}" STREQUAL "${want_err}")
      string(APPEND failures "${list} (${lang}): standard error differs from ${name}.fix${suffix}.txt:\n${err}\n")
    endif()
  endforeach()
  # The corrected list on standard output: the same bytes, no diff.
  execute_process(COMMAND ${EMULATOR} ${PROBE} --lang en --fix ${list} --output -
                  WORKING_DIRECTORY ${work}
                  OUTPUT_FILE ${work}/${name}.stdout.xml ERROR_VARIABLE err RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work}/${name}.stdout.xml ${EXPECTED}/${name}.fixed.xml
                  RESULT_VARIABLE differs)
  math(EXPR compared "${compared} + 1")
  if(NOT status EQUAL 1 OR differs)
    string(APPEND failures "${list} (--output -): exit ${status}, output differs: ${differs}: ${err}\n")
  endif()
  # A second run on the corrected list corrects nothing.
  execute_process(COMMAND ${EMULATOR} ${PROBE} --lang en --fix ${name}.fixed.xml --output ${name}.twice.xml
                  WORKING_DIRECTORY ${work}
                  OUTPUT_VARIABLE diff ERROR_VARIABLE err RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work}/${name}.twice.xml ${EXPECTED}/${name}.fixed.xml
                  RESULT_VARIABLE differs)
  math(EXPR compared "${compared} + 1")
  if(differs OR NOT "${diff}" STREQUAL "")
    string(APPEND failures "${list}: a second run changed more:\n${diff}\n")
  endif()
endforeach()
# The list itself is never the output, however it is named.
execute_process(COMMAND ${EMULATOR} ${PROBE} --lang en --fix games-utf8.xml --output ./games-utf8.xml
                WORKING_DIRECTORY ${work} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work}/games-utf8.xml ${SAMPLES}/games-utf8.xml
                RESULT_VARIABLE differs)
math(EXPR compared "${compared} + 1")
if(NOT status EQUAL 2 OR differs OR NOT err MATCHES "never writes over")
  string(APPEND failures "--output naming the list: exit ${status}, list changed: ${differs}: ${err}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${compared} runs, corrected lists, diffs and messages as expected")
