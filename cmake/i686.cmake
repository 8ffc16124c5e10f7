# SPDX-License-Identifier: ISC
# Cross build for Linux on 32-bit x86 (Debian's i386): Debian's
# g++-i686-linux-gnu. A 64-bit x86 kernel runs its programs itself, as a
# user's does, with every limit applied; elsewhere the tests run on
# qemu-i386-static.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(exptools_triple i686-linux-gnu)
set(exptools_packages g++-i686-linux-gnu)
set(exptools_description "Linux on 32-bit x86 (i386)")
set(exptools_debian_architecture i386)
set(exptools_qemu i386)
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(exptools_runs_natively ON)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
