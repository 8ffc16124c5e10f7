# SPDX-License-Identifier: ISC
# Cross build for Linux on 32-bit ARM with software floating point (Debian's
# armel): Debian's g++-arm-linux-gnueabi, and the tests on qemu-arm-static.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(exptools_triple arm-linux-gnueabi)
set(exptools_packages g++-arm-linux-gnueabi)
set(exptools_description "Linux on 32-bit ARM with software floating point (armel)")
set(exptools_debian_architecture armel)
set(exptools_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
