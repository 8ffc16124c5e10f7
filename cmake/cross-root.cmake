# SPDX-License-Identifier: ISC
# What every cross toolchain file shares, included by linux-cross.cmake and
# windows-x86_64.cmake: headers, libraries and packages of the target only,
# under /usr/TRIPLE (exptools_triple), and programs of the host; and every
# program of the build static, the tests too, so that what runs it (qemu-user,
# Wine, or the host's kernel itself) needs none of the target's shared
# libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${exptools_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
