# report_output.cmake - quorvel-probe --report on the code-page-932 sample, in Japanese,
# compared byte for byte with the expected page: the same file for the native and the
# Windows probe, so both builds write the same page for the same list. The date is fixed
# (SOURCE_DATE_EPOCH) and the plug-in's file, which differs by build, is left out. Run by
# ctest: cmake -DPROBE=... -DEMULATOR=... -DSAMPLES=... -DEXPECTED=... -P report_output.cmake
file(READ ${EXPECTED}/games-sjis.report.ja.html want)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1767225600
                        ${EMULATOR} ${PROBE} --lang ja --report games-sjis.xml --output -
                WORKING_DIRECTORY ${SAMPLES}
                OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE status)
string(REGEX REPLACE "data-role=\"plugin-path\">[^<]*<" "data-role=\"plugin-path\">PLUGIN<" got "${got}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--report exit ${status}, want 0: ${err}")
elseif(NOT "${got}" STREQUAL "${want}")
  file(WRITE ${SCRATCH}/games-sjis.report.ja.html "${got}")
  message(FATAL_ERROR "the page differs from ${EXPECTED}/games-sjis.report.ja.html; "
                      "this build's is ${SCRATCH}/games-sjis.report.ja.html")
endif()
message(STATUS "the report's page as expected")
