// SPDX-License-Identifier: ISC
// A program of the family as a builtin of any shell: its own entry (its
// main.cpp, compiled under another name) run inside the shell on the
// builtin's words, over the shell's system boundary (shell_boundary.hpp).
#pragma once

// Each program's entry, its main.cpp, under the name that the builds for the
// shells and the library give it (main=exptools_PROGRAM_main).
int exptools_miniexp_main(int argc, char** argv);
int exptools_exp_main(int argc, char** argv);
int exptools_stackexp_main(int argc, char** argv);

namespace exptools_shell {

// A program's entry: main, as the builtin's build names it.
using ProgramEntry = int (*)(int argc, char** argv);

struct Program {
  const char* name;
  ProgramEntry entry;
};

// The three programs, in the order of exptools.h's enum exptools_program,
// which the library checks; zsh's module gives each builtin its program's
// index here as the builtin's funcid.
inline constexpr Program programs[] = {
    {"miniexp", exptools_miniexp_main},
    {"exp", exptools_exp_main},
    {"stackexp", exptools_stackexp_main},
};

// The status for a command line that cannot be laid out for the program, for
// want of memory: the shell's status for a command that it cannot run.
inline constexpr int cannot_run = 126;

}  // namespace exptools_shell
