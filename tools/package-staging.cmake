# Run by cpack between the install into its staging folder and the packing. It adds what
# only the package holds, lintian's overrides (a `cmake --install` has no use for them),
# and gives every folder of the package rwxr-xr-x, whatever the umask of the one who made
# it: an install creates folders through the umask, which would put the 700 folders of
# someone working under umask 077 into the package.
set(prefix "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(COPY "${CPACK_QV_LINTIAN_OVERRIDES}" DESTINATION "${prefix}/share/lintian/overrides"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(folder ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${folders})
  if(IS_DIRECTORY "${folder}")
    file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
