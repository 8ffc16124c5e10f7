# SPDX-License-Identifier: ISC
# Cross build for Linux on little-endian 64-bit POWER (Debian's ppc64el):
# Debian's g++-powerpc64le-linux-gnu, and the tests on qemu-ppc64le-static.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(exptools_triple powerpc64le-linux-gnu)
set(exptools_packages g++-powerpc64le-linux-gnu)
set(exptools_description "Linux on little-endian 64-bit POWER (ppc64el)")
set(exptools_debian_architecture ppc64el)
set(exptools_qemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
