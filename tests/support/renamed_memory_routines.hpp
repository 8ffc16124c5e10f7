// SPDX-License-Identifier: ISC
// The freestanding programs' memory routines and strlen under the names that
// the library memory_routines_renamed compiles them with, so that a test
// process can hold them beside the C library's own.
#pragma once

#include <cstddef>

extern "C" {
void* exptools_memcpy(void* destination, const void* source, std::size_t size);
void* exptools_memmove(void* destination, const void* source, std::size_t size);
void* exptools_memset(void* destination, int byte, std::size_t size);
int exptools_memcmp(const void* a, const void* b, std::size_t size);
std::size_t exptools_strlen(const char* text);
}
