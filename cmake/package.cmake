# The release zip: `cmake --build --preset win32 --target package` makes
# dist/Quorvel-<version>-win32.zip with both DLLs, the probe (quorvel-probe.exe, to check a
# list with), the user guide, a picture of the probe's report and SHA256SUMS, which holds a line for every other file.
#
# The version is the project's VERSION, nowhere else. The zip should be the same bytes for
# the same commit too: every file in it gets the commit's time and fixed permissions,
# whenever and by whomever it is packed.

# The guide as Notepad on any Windows shows it: UTF-8 with a byte order mark, CRLF.
string(ASCII 239 187 191 QUORVEL_BOM)
configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt.in ${CMAKE_BINARY_DIR}/package/README.txt
               @ONLY NEWLINE_STYLE CRLF)

set(quorvel_file_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(quorvel_packed Quorvel.dll Quorvel_PriceNumeric.dll quorvel-probe.exe README.txt report-example.png)
install(FILES $<TARGET_FILE:Quorvel> $<TARGET_FILE:Quorvel_PriceNumeric>
              $<TARGET_FILE:quorvel-probe> ${CMAKE_BINARY_DIR}/package/README.txt
              ${PROJECT_SOURCE_DIR}/docs/report-example.png
        DESTINATION . PERMISSIONS ${quorvel_file_permissions})
# The sums are taken of the files as they lie in the package, after they were copied.
install(CODE "
  set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(sums \"\")
  foreach(packed ${quorvel_packed})
    file(SHA256 \"\${dest}/\${packed}\" hash)
    string(APPEND sums \"\${hash}  \${packed}\\n\")
  endforeach()
  file(WRITE \"\${dest}/SHA256SUMS\" \"\${sums}\")
  file(CHMOD \"\${dest}/SHA256SUMS\" PERMISSIONS ${quorvel_file_permissions})
  file(CHMOD \"\${dest}\" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # The commit's time on every file, not the time of the build.
  execute_process(COMMAND git -C \"${PROJECT_SOURCE_DIR}\" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch \"\$ENV{SOURCE_DATE_EPOCH}\")
  elseif(NOT epoch MATCHES \"^[0-9]+\$\")
    set(epoch 946684800)  # not a git checkout: 2000-01-01
  endif()
  set(stamped \"\${dest}\" \"\${dest}/SHA256SUMS\")
  foreach(packed ${quorvel_packed})
    list(APPEND stamped \"\${dest}/\${packed}\")
  endforeach()
  execute_process(COMMAND touch -d @\${epoch} \${stamped} COMMAND_ERROR_IS_FATAL ANY)
")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quorvel)
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Quorvel-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_SOURCE_GENERATOR "")
# What the zip writer takes from the packing machine (inode change time, user ids) is
# set to fixed values once the zip is made.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_QUORVEL_PYTHON ${Python3_EXECUTABLE})
set(CPACK_QUORVEL_SAME_BYTES ${PROJECT_SOURCE_DIR}/tools/zip_same_bytes.py)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package-same-bytes.cmake)
include(CPack)
