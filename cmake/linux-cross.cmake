# SPDX-License-Identifier: ISC
# What the cross toolchain files share: Debian's cross compiler for the
# triple, the target's libraries under /usr/TRIPLE, and qemu-user to run what
# is built. The including file sets CMAKE_SYSTEM_PROCESSOR, exptools_triple
# (aarch64-linux-gnu, ...), exptools_debian_architecture (arm64, ...),
# exptools_qemu (the processor in qemu's name: qemu-aarch64-static, ...) and,
# where the host's kernel runs the target's programs itself (i686),
# exptools_runs_natively.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${exptools_triple}-gcc)
set(CMAKE_CXX_COMPILER ${exptools_triple}-g++)

# The target's root, and static programs: the emulator then needs no copy of
# the target's dynamic loader and libraries (qemu's -L), and a program that
# the host's kernel runs itself (i686 on x86-64) needs none of the host's.
include(${CMAKE_CURRENT_LIST_DIR}/cross-root.cmake)

# The Debian package is for the target: CPack would otherwise ask dpkg for
# the host's architecture.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${exptools_debian_architecture})

# The emulator is named, never registered with the kernel (binfmt_misc):
# ctest puts it before each test program, and the tests before each program
# they start. Where the host's kernel runs the target's programs itself, none
# is needed.
if(NOT exptools_runs_natively)
  find_program(EXPTOOLS_EMULATOR_PROGRAM qemu-${exptools_qemu}-static)
  if(NOT EXPTOOLS_EMULATOR_PROGRAM)
    message(FATAL_ERROR "qemu-${exptools_qemu}-static, which runs the tests, is not installed (Debian: qemu-user-static)")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${EXPTOOLS_EMULATOR_PROGRAM})
endif()
