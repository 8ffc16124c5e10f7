// SPDX-License-Identifier: ISC
// miniexp as a bash builtin: enable -f miniexp miniexp.
#include "bash/builtin.hpp"

namespace {

using exptools_bash::text;

// The shell has already removed its own quotes when the words arrive, and the program cuts the
// joined line again. So "1 + 2" typed in double quotes evaluates 1, while the same text with
// single quotes around the double ones keeps them and is one word.
int miniexp_builtin(WORD_LIST* words) { return exptools_bash::run(words, exptools_miniexp_main, "miniexp"); }

// The backslashes in the quote-mark line are doubled for C++, and help shows a backslash and a
// quote. The null pointer ends the list for bash.
char* const miniexp_doc[] = {
    text("Evaluate an integer expression in one pass, as the program miniexp does."),
    text(""),
    text("Evaluates the first word of the line that the WORDs make, joined by"),
    text("single spaces and cut again at blanks, with double quotes grouping and"),
    text("\\\" a quote mark, and writes its value to standard output, byte for"),
    text("byte as the program miniexp would, with its exit status: see"),
    text("miniexp(1). A failed write never ends the shell."),
    text(""),
    text("Options:"),
    text("  -v NAME\tput what miniexp would write to standard output into the"),
    text("\t\tshell variable NAME instead, as printf -v does."),
    text(""),
    text("-v is the one way in which the builtin departs from the program, which"),
    text("takes no options: it is read only as the first word, and only with at"),
    text("least one more word behind it, so `miniexp -v' evaluates -v."),
    text(""),
    text("Exit Status:"),
    text("The program's: 0 for a value, 3 for a zero divisor, 1 for too deep"),
    text("nesting or a failed write. 2 when NAME is no name of a variable that"),
    text("may be set."),
    nullptr,
};

}  // namespace

extern "C" {
// The object is not const because bash writes to it on loading: the last member, null here,
// receives the handle of the loaded library, which enable -d later needs to unload it.
[[gnu::visibility("default")]] struct builtin miniexp_struct = {
    text("miniexp"), miniexp_builtin, BUILTIN_ENABLED, miniexp_doc, "miniexp [-v NAME] [WORD ...]", nullptr,
};
}
