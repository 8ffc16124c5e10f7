# SPDX-License-Identifier: ISC
# Cross build for Linux on IBM Z, which is big-endian (Debian's s390x):
# Debian's g++-s390x-linux-gnu, and the tests on qemu-s390x-static.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(exptools_triple s390x-linux-gnu)
set(exptools_packages g++-s390x-linux-gnu)
set(exptools_description "Linux on IBM Z, big-endian (s390x)")
set(exptools_debian_architecture s390x)
set(exptools_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
