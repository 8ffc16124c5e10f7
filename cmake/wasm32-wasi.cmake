# SPDX-License-Identifier: ISC
# Cross build for WebAssembly (wasm32) over WASI's first snapshot: Debian's
# clang 14 and wasm-ld, with the C++ headers built for wasm32 and no C
# library: the programs are modules over five calls of WASI (src/system's
# wasi.cpp), and the tests run them in node over the project's own shim of
# those calls (src/wasi/shim.mjs). No Linux, so no linux-cross.cmake.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(exptools_packages clang-14 lld-14 libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 nodejs wabt)
set(exptools_description "WebAssembly over WASI, with the tests in node")
set(exptools_debian_architecture -)
set(exptools_qemu -)

set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The compiler's checks compile, and link nothing: a module needs the
# boundary's entry.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# The C++ headers for wasm32 (libc++), over the C library's headers that
# they come with, but for <errno.h>, which is the boundary's, with Linux's
# numbers (src/system/wasi_errno); none of this machine's headers. The jump
# is lowered to WebAssembly's exception handling (common/jump.hpp).
set(exptools_wasm_headers /usr/lib/llvm-14/include/wasm32-wasi/c++/v1)
set(CMAKE_CXX_FLAGS_INIT "-nostdlibinc -isystem ${CMAKE_CURRENT_LIST_DIR}/../src/system/wasi_errno \
-isystem ${exptools_wasm_headers} -idirafter /usr/include/wasm32-wasi -mexception-handling -mllvm -wasm-enable-sjlj")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH /usr/include/wasm32-wasi)

# node runs what is built, through the launcher (tests/wasm), which hands a
# module its arguments' bytes as they are.
find_program(EXPTOOLS_NODE_PROGRAM node)
