# sjis_sample_current.cmake - samples/games-sjis.xml must be what quorvel-sample-sjis makes
# of samples/games-utf8.xml now; remake it with
#   quorvel-sample-sjis samples/games-utf8.xml samples/games-sjis.xml
execute_process(COMMAND ${MAKER} ${SAMPLES}/games-utf8.xml ${SCRATCH}/games-sjis.xml
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorvel-sample-sjis failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/games-sjis.xml
                        ${SAMPLES}/games-sjis.xml RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "samples/games-sjis.xml is stale: remake it from games-utf8.xml with "
                      "quorvel-sample-sjis")
endif()
