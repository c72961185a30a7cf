# cmake -DPYTHON=... -DCHECK=check_dll.py|check-cpu.py -DDLL=FILE -DNAMED=TEXT -P expect_rejected.cmake
# Passes when the check fails on FILE (a DLL or a program) and its report names TEXT.
execute_process(COMMAND ${PYTHON} ${CHECK} ${DLL}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check accepted ${DLL}")
endif()
string(FIND "${output}" "${NAMED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the check rejected ${DLL} without naming ${NAMED}")
endif()
