# Run by CPack after it has made the zip (CPACK_POST_BUILD_SCRIPTS): see zip_same_bytes.py.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND ${CPACK_QUORVEL_PYTHON} ${CPACK_QUORVEL_SAME_BYTES} ${package}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
