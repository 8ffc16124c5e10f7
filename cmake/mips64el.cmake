# SPDX-License-Identifier: ISC
# Cross build for Linux on little-endian 64-bit MIPS (Debian's mips64el):
# Debian's g++-mips64el-linux-gnuabi64, and the tests on qemu-mips64el-static.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(exptools_triple mips64el-linux-gnuabi64)
set(exptools_packages g++-mips64el-linux-gnuabi64)
set(exptools_description "Linux on little-endian 64-bit MIPS (mips64el)")
set(exptools_debian_architecture mips64el)
set(exptools_qemu mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
