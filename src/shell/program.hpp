// SPDX-License-Identifier: ISC
// A program of the family as a builtin of any shell: its own entry (its
// main.cpp, compiled under another name) run inside the shell on the
// builtin's words, over the shell's system boundary (shell_boundary.hpp).
#pragma once

namespace exptools_shell {

// A program's entry: main, as the builtin's build names it.
using ProgramEntry = int (*)(int argc, char** argv);

// The status for a command line that cannot be laid out for the program, for
// want of memory: the shell's status for a command that it cannot run.
inline constexpr int cannot_run = 126;

}  // namespace exptools_shell
