# SPDX-License-Identifier: ISC
# Cross build for Linux on 64-bit ARM (Debian's arm64): Debian's
# g++-aarch64-linux-gnu, and the tests on qemu-aarch64-static.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(exptools_triple aarch64-linux-gnu)
set(exptools_packages g++-aarch64-linux-gnu)
set(exptools_description "Linux on 64-bit ARM (arm64)")
set(exptools_debian_architecture arm64)
set(exptools_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
