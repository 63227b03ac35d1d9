# cpack's project configuration, read before it makes the package (CPACK_PROJECT_CONFIG_FILE).
#
# Every time stamp in the package is SOURCE_DATE_EPOCH: the date of the newest changelog
# entry (CPACK_QV_RELEASE_EPOCH) unless the caller sets another, so two runs give the same
# bytes. The install into the staging folder is told that it is the package's
# (tools/install-manifest.cmake). And cpack refuses to go on without the tools a right
# package needs: without `file` it stops half-way, and without dpkg-shlibdeps it would make
# a package without its Depends line, which installs where the C++ runtime is missing.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QV_RELEASE_EPOCH})
endif()
set(ENV{QV_PACKAGING} 1)
# Each tool the package step runs, and the Debian package it comes in; tools/setup installs
# them (the package tests check that it names each).
set(qv_package_tools "file=file" "dpkg-shlibdeps=dpkg-dev")
set(qv_missing "")
foreach(pair ${qv_package_tools})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 tool)
  list(GET pair 1 debian_package)
  # Looked for where the shell finds it (cpack itself also looks in the system folders).
  find_program(qv_tool_${tool} ${tool} NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
  if(NOT qv_tool_${tool})
    list(APPEND qv_missing ${debian_package})
  endif()
endforeach()
if(qv_missing)
  list(JOIN qv_missing " " qv_missing)
  message(FATAL_ERROR "the package needs ${qv_missing}: sudo apt-get install -y ${qv_missing} "
                      "(or tools/setup --package as root); no package was made")
endif()
