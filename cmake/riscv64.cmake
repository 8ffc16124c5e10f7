# SPDX-License-Identifier: ISC
# Cross build for Linux on 64-bit RISC-V (Debian's riscv64): Debian's
# g++-riscv64-linux-gnu, and the tests on qemu-riscv64-static.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(exptools_triple riscv64-linux-gnu)
set(exptools_packages g++-riscv64-linux-gnu)
set(exptools_description "Linux on 64-bit RISC-V (riscv64)")
set(exptools_debian_architecture riscv64)
set(exptools_qemu riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
