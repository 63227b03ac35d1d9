# Run by cpack once the package is made: a package without a Depends line would install
# where the C and C++ runtime libraries its programs need are missing, so cpack's run fails
# and the package is removed. (tools/package-config.cmake refuses a run without
# dpkg-shlibdeps; this holds whatever else left the line empty.)
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  execute_process(COMMAND dpkg-deb --field "${package}" Depends OUTPUT_VARIABLE depends
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(depends STREQUAL "")
    file(REMOVE "${package}")
    message(FATAL_ERROR "${package} has no Depends line (dpkg-shlibdeps named no library); "
                        "no package was made")
  endif()
endforeach()
