# Run by cpack once the package is made. cpack writes the ar members of a .deb (the
# version file and the two archives) with the modes its temporary files got from the umask,
# 100600 under umask 077; dpkg ignores them, but the package is then other bytes. Each
# member's mode field (8 bytes at offset 40 of its 60-byte header) is set to 100644, the
# mode dpkg-deb writes, so the package is the same bytes under any umask.
set(kArMagic "!<arch>\n")
set(kHeaderSize 60)
set(kWantedMode "100644  ")
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" end)
  file(READ "${package}" magic LIMIT 8)
  if(NOT magic STREQUAL kArMagic)
    message(FATAL_ERROR "${package} is no ar archive")
  endif()
  set(mode_file "${package}.mode")
  file(WRITE "${mode_file}" "${kWantedMode}")
  set(at 8)
  while(at LESS end)
    file(READ "${package}" header OFFSET ${at} LIMIT ${kHeaderSize})
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 size)
    string(STRIP "${size}" size)
    if(NOT mode STREQUAL kWantedMode)
      math(EXPR mode_at "${at} + 40")
      execute_process(COMMAND dd "of=${package}" bs=1 seek=${mode_at} conv=notrunc status=none
                      INPUT_FILE "${mode_file}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
    # Members start at even offsets: an odd-sized one is followed by one padding byte.
    math(EXPR at "${at} + ${kHeaderSize} + ${size} + (${size} % 2)")
  endwhile()
  file(REMOVE "${mode_file}")
endforeach()
