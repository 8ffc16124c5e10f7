# SPDX-License-Identifier: ISC
# Cross build for Linux on little-endian 32-bit MIPS (Debian's mipsel):
# Debian's g++-mipsel-linux-gnu, and the tests on qemu-mipsel-static.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(exptools_triple mipsel-linux-gnu)
set(exptools_packages g++-mipsel-linux-gnu)
set(exptools_description "Linux on little-endian 32-bit MIPS (mipsel)")
set(exptools_debian_architecture mipsel)
set(exptools_qemu mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
