// SPDX-License-Identifier: ISC
// exp as a bash builtin: enable -f exp exp.
#include "bash/builtin.hpp"

namespace {

using exptools_bash::text;

// The words are passed on as they came, so -v is taken off in run() and the program's entry has no
// option to read. With -v r 1+2 the output goes into r; with -v 1+2 the second word is taken for
// NAME, and the status is 2.
int exp_builtin(WORD_LIST* words) { return exptools_bash::run(words, exptools_exp_main, "exp"); }

// The help builtin prints these strings one to a line and stops at the null pointer, so nullptr
// has to stay last.
char* const exp_doc[] = {
    text("Evaluate an integer expression over a grammar, as the program exp does."),
    text(""),
    text("Evaluates the first word of the line that the WORDs make, joined by"),
    text("single spaces, and writes its value, or its report, to standard output,"),
    text("byte for byte as the program exp would, with its exit status: see"),
    text("exp(1). A failed write never ends the shell."),
    text(""),
    text("Options:"),
    text("  -v NAME\tput what exp would write to standard output into the shell"),
    text("\t\tvariable NAME instead, as printf -v does."),
    text(""),
    text("-v is the one way in which the builtin departs from the program, which"),
    text("takes no options: it is read only as the first word, and only with at"),
    text("least one more word behind it, so `exp -v' evaluates -v."),
    text(""),
    text("Exit Status:"),
    text("The program's: 0 for a value, 1 for a syntax error or too deep nesting,"),
    text("200 for a zero divisor, the error number of a failed write. 2 when NAME"),
    text("is no name of a variable that may be set."),
    nullptr,
};

}  // namespace

extern "C" {
// For enable -f, bash looks up the builtin's name with _struct behind it in the loaded object: C
// linkage keeps that name unmangled, and default visibility keeps it exported.
[[gnu::visibility("default")]] struct builtin exp_struct = {
    text("exp"), exp_builtin, BUILTIN_ENABLED, exp_doc, "exp [-v NAME] [WORD ...]", nullptr,
};
}
