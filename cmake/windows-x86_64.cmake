# SPDX-License-Identifier: ISC
# Cross build for Windows on x86-64: Debian's g++-mingw-w64-x86-64, its -posix
# compiler (GoogleTest needs std::mutex, which the win32-threads one lacks),
# and the tests under Wine. The programs link no C run-time (src/system's
# windows.cpp); the tests link mingw's, statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(exptools_triple x86_64-w64-mingw32)
set(exptools_packages g++-mingw-w64-x86-64 wine wine64)
set(exptools_description "Windows on x86-64, over kernel32 alone, with the tests under Wine")
set(exptools_debian_architecture -)
set(exptools_qemu -)
set(CMAKE_C_COMPILER ${exptools_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${exptools_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${exptools_triple}-windres)

# The target's root, and static programs: Wine then needs no DLL of the
# compiler's.
include(${CMAKE_CURRENT_LIST_DIR}/cross-root.cmake)

# Wine runs what is built, in a prefix of the build's own, through the
# script wine/in-prefix, which wine.cmake writes into the build.
include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
