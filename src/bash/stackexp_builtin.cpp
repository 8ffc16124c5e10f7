// SPDX-License-Identifier: ISC
// stackexp as a bash builtin: enable -f stackexp stackexp.
#include "bash/builtin.hpp"

namespace {

using exptools_bash::text;

// The status returned is the program's own, so 0 does not prove that there was a value: a refused
// text also gives 0. A script tells the two apart by the output, which is empty for a refused
// text, or under -v by the empty variable.
int stackexp_builtin(WORD_LIST* words) { return exptools_bash::run(words, exptools_stackexp_main, "stackexp"); }

// Help text for bash, ended by the null pointer. The tabs line the option's description up over
// its three lines, so a reworded line keeps its leading tabs.
char* const stackexp_doc[] = {
    text("Evaluate an integer expression over two stacks, as the program stackexp does."),
    text(""),
    text("Evaluates the first word of the line that the WORDs make, joined by"),
    text("single spaces, and writes its value to standard output, byte for byte"),
    text("as the program stackexp would, with its exit status: see stackexp(1)."),
    text("A text it does not accept writes nothing, with status 0. A failed write"),
    text("never ends the shell."),
    text(""),
    text("Options:"),
    text("  -v NAME\tput what stackexp would write to standard output into the"),
    text("\t\tshell variable NAME instead, as printf -v does; it is empty"),
    text("\t\twhere stackexp would write nothing."),
    text(""),
    text("-v is the one way in which the builtin departs from the program, which"),
    text("takes no options: it is read only as the first word, and only with at"),
    text("least one more word behind it, so `stackexp -v' evaluates -v."),
    text(""),
    text("Exit Status:"),
    text("The program's: 0 for a value or a text refused, 200 for a zero divisor,"),
    text("the error number of a failed write. 2 when NAME is no name of a"),
    text("variable that may be set."),
    nullptr,
};

}  // namespace

extern "C" {
// The symbol has to stay the first member's name plus _struct, or enable -f does not find it.
// BUILTIN_ENABLED makes the command usable once loaded; without that flag bash's lookup passes
// over it.
[[gnu::visibility("default")]] struct builtin stackexp_struct = {
    text("stackexp"), stackexp_builtin, BUILTIN_ENABLED, stackexp_doc, "stackexp [-v NAME] [WORD ...]", nullptr,
};
}
