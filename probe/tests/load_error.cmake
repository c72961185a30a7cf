# load_error.cmake - a file that is no library: the probe says so, naming the file, and
# no system message insert ("%1") is left in the text.
# cmake -DPROBE=... -DEMULATOR=... -DSAMPLES=... -P load_error.cmake
execute_process(COMMAND ${EMULATOR} ${PROBE} --plugin games-utf8.xml games-utf8.xml
                WORKING_DIRECTORY ${SAMPLES}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "exit ${status}, want 3: ${err}")
endif()
if(NOT err MATCHES "^quorvel-probe: cannot load games-utf8.xml: ")
  message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(err MATCHES "%[0-9]")
  message(FATAL_ERROR "the message keeps an insert: ${err}")
endif()
message(STATUS "${err}")
