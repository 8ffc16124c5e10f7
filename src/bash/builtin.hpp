// SPDX-License-Identifier: ISC
// A program of the family as a bash loadable builtin: the program's own entry
// (its main.cpp, compiled under another name) runs inside the shell, over
// the shell's system boundary, with the builtin's words as its arguments.
#pragma once

#include "bash/bash_api.hpp"
#include "shell/program.hpp"

namespace exptools_bash {

using exptools_shell::ProgramEntry;

// Runs the program named name on the builtin's words and returns its exit
// status. One option comes before them: "-v NAME" as the first two words,
// with at least one more word after -v, puts what the program would write
// to standard output into the shell variable NAME, as printf -v does.
int run(WORD_LIST* words, ProgramEntry program, const char* name);

}  // namespace exptools_bash
