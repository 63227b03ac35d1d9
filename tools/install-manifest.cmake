# Run last by every install (`cmake --install` and cpack's install into its staging folder),
# right before CMake writes the list of what it installed into the build folder, as
# install_manifest.txt (install_manifest_COMPONENT.txt while CMAKE_INSTALL_COMPONENT is set).
# qv_build_dir names the build folder.
#
# - cpack's install lists the package's paths (/usr/bin/cfgutil and the rest), which are
#   not installed anywhere: its list goes to install_manifest_package.txt, so that
#   install_manifest.txt stays the list that removes what `cmake --install` put in place.
# - An install run as root in a build folder that someone else owns (`sudo cmake --install
#   build` after the user's own build) leaves the list theirs: it is made first, owned as
#   the build folder is, and CMake writes into the file that stands there, so that the
#   user's next cpack, install or build can write it again.
if("$ENV{QV_PACKAGING}" STREQUAL "1")
  set(CMAKE_INSTALL_COMPONENT package)
  set(qv_manifest "${qv_build_dir}/install_manifest_package.txt")
else()
  set(qv_manifest "${qv_build_dir}/install_manifest.txt")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE qv_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(qv_uid STREQUAL "0")
  file(TOUCH "${qv_manifest}")
  execute_process(COMMAND chown --reference=${qv_build_dir} "${qv_manifest}"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
