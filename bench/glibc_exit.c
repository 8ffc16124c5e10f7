// SPDX-License-Identifier: ISC
// bench/measure's other floor: a static C program whose main only calls
// _exit(0), which pays for the C library's start and nothing else.
#include <unistd.h>
int main(void) { _exit(0); }
