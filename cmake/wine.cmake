# SPDX-License-Identifier: ISC
# What a build for Windows runs its programs with, included by the Windows
# toolchain files: Wine, in a prefix of the build's own, never the user's,
# through the script wine/in-prefix that this writes into every such build.
# It is the build's emulator, and what the tests and packaging/dist put
# before every wine or wineserver. It sets no debug output, and the C
# locale, so that no run depends on the caller's: Wine reads the words it is
# given in that locale, and a byte 128 to 255 among them does not survive it
# (under C, 0xE9 becomes 'i', 0xFF 0x7F, and 0x80 cuts the word short; under
# a UTF-8 locale they become '?'), which is why a row's line goes through
# tests/windows' launcher instead. Address-space randomisation is off
# (setarch -R, inherited by every process Wine starts): Debian's Wine has no
# preloader to reserve the fixed addresses a Windows process needs, and in
# about 1 start in 4,000 a randomised library or heap had taken one, so that
# Wine, or the program it started, failed before running ("failed to map the
# shared user data"; status 1, or the launcher's 125). Without randomisation
# every start is laid out alike.
find_program(EXPTOOLS_WINE_PROGRAM wine)
if(NOT EXPTOOLS_WINE_PROGRAM)
  message(FATAL_ERROR "wine, which runs the tests, is not installed (Debian: wine and wine64)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine/in-prefix ${EXPTOOLS_WINE_PROGRAM})

# Written for the build itself, not for the projects that CMake makes to try
# the compiler, which run nothing under it.
get_property(exptools_trying GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT exptools_trying)
  set(exptools_wine_prefix ${CMAKE_BINARY_DIR}/wine/prefix)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine/in-prefix @ONLY CONTENT [[#!/bin/sh
# Made by cmake/wine.cmake: runs the command in this build's Wine prefix.
WINEPREFIX='@exptools_wine_prefix@' WINEDEBUG=-all LC_ALL=C
export WINEPREFIX WINEDEBUG LC_ALL
exec setarch -R "$@"
]])
  file(CHMOD ${CMAKE_BINARY_DIR}/wine/in-prefix FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
