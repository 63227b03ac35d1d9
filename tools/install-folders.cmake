# Run first by every install: makes the folders it writes into (qv_install_folders, below
# the prefix), each one that is missing made rwxr-xr-x whatever the umask. CMake makes them
# through mkdir(2), which the umask cuts, so that a `sudo cmake --install build` by a user
# whose umask is 077 would leave share/doc/quorvel-tools (and a man1 or bin folder made on
# the way) to root alone: no other user could read the guide or the manual pages.
foreach(folder ${qv_install_folders})
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}")
  set(missing "")
  while(NOT EXISTS "${path}")
    list(PREPEND missing "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
  foreach(made ${missing})
    file(MAKE_DIRECTORY "${made}")
    file(CHMOD "${made}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endforeach()
