// SPDX-License-Identifier: ISC
// The process entry of a program for Windows, which the link names (-e):
// no C run-time starts the process. Windows hands a process its command line
// as one string; the program is given what follows its name, as it is, as
// its one argument, to cut its word from by its own rules. The program's
// main is compiled under the name exptools_program_main, as GCC for Windows
// puts a call to the C run-time's start-up into any function named main.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "windows.hpp"

int exptools_program_main(int argc, char** argv);

extern "C" [[noreturn]] void exptools_entry() {
  // The line is the process's own and writable, so miniexp's cutter may put
  // its word together over it, as it does over the arguments on Linux.
  char* const line = GetCommandLineA();
  char* arguments[] = {line, sys::windows::after_program_name(line), nullptr};
  ExitProcess(static_cast<UINT>(exptools_program_main(2, arguments)));
}
