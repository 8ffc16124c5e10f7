# SPDX-License-Identifier: ISC
# Cross build for Linux on 32-bit ARM with hardware floating point (Debian's
# armhf): Debian's g++-arm-linux-gnueabihf, and the tests on qemu-arm-static.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(exptools_triple arm-linux-gnueabihf)
set(exptools_packages g++-arm-linux-gnueabihf)
set(exptools_description "Linux on 32-bit ARM with hardware floating point (armhf)")
set(exptools_debian_architecture armhf)
set(exptools_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
