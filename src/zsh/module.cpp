// SPDX-License-Identifier: ISC
// The three programs as the builtins of one zsh module, exptools/exptools:
// zmodload exptools/exptools loads all three, zmodload -F exptools/exptools
// b:exp one alone. Each builtin is the program's own entry (its main.cpp,
// compiled under another name) inside the shell, over the shell's system
// boundary, with the builtin's words as its arguments.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "shell/command_line.hpp"
#include "shell/program.hpp"
#include "shell/shell_boundary.hpp"
#include "zsh/module_entries.hpp"

namespace {

using exptools_shell::Program;
using exptools_shell::programs;

// The status for a NAME that cannot be set, as for a builtin's misuse.
constexpr int cannot_set = 2;

// The bytes as zsh keeps a parameter's value: metafied, in memory of its
// own, which the parameter takes. zsh marks only NUL and bytes from 0x83 up,
// so a value of ASCII alone, as a program's value or report of an ASCII word
// is, is copied as it stands, at a fraction of metafy's cost per call.
char* shell_copy(const char* bytes) {
  for (const char* b = bytes; *b != '\0'; ++b)
    if (static_cast<unsigned char>(*b) >= 0x80) return ztrdup_metafy(bytes);
  return ztrdup(bytes);
}

// Sets the parameter to the bytes. zsh says why one cannot be set (read-only,
// a subscript that it cannot work out) and marks the error, which would
// abandon the rest of the command list with no status seen; the builtin takes
// the mark back and fails with a status instead, as print -v does not.
bool assign(char* parameter, const char* bytes) {
  queue_zsh_signals();
  const bool had_error = (errflag & ERRFLAG_ERROR) != 0;
  setsparam(parameter, shell_copy(bytes));
  const bool refused = !had_error && (errflag & ERRFLAG_ERROR) != 0;
  if (refused) errflag = errflag & ~ERRFLAG_ERROR;
  unqueue_zsh_signals();
  return !refused;
}

int call(char* builtin_name, char** words, const Program& program) {
  char* parameter = nullptr;
  if (words[0] != nullptr && words[1] != nullptr && std::strcmp(words[0], "-v") == 0) {
    parameter = words[1];
    words += 2;
    if (!isident(parameter)) {
      zwarnnam(builtin_name, "not an identifier: %s", parameter);
      return cannot_set;
    }
  }
  // zsh keeps its words metafied; the program reads the bytes that they stand
  // for, up to a NUL, as it would read them from exec. The words are the
  // shell's copies for this command.
  for (char** word = words; *word != nullptr; ++word) unmetafy(*word, nullptr);
  const exptools_shell::CommandLine line(program.name, [words](const auto& each) {
    for (char** word = words; *word != nullptr; ++word) each(*word);
  });
  if (!line.laid_out()) {
    zwarnnam(builtin_name, "%e", ENOMEM);
    return exptools_shell::cannot_run;
  }
  exptools_shell::Capture capture;
  exptools_shell::CallState state{.capture = parameter != nullptr ? &capture : nullptr};
  const int status = exptools_shell::run_call(state, program.entry, line.argc(), line.argv());
  if (parameter == nullptr) return status;
  return assign(parameter, capture.c_str()) ? status : cannot_set;
}

int exptools_builtin(char* name, char** words, Options, int funcid) {
  const exptools_zsh::InCall in_call;
  return call(name, words, programs[funcid]);
}

// No option string: the words reach the builtin as they are, "--" among them,
// and the builtin reads -v NAME itself. The builtins stand in the order that
// zsh lists the module's features in (zmodload -lF): exp, stackexp, miniexp;
// each one's funcid is its program's index in programs.
#define EXPTOOLS_BUILTIN(index) \
  BUILTIN(const_cast<char*>(programs[index].name), BINF_HANDLES_OPTS, exptools_builtin, 0, -1, index, nullptr, nullptr)
builtin builtins[] = {EXPTOOLS_BUILTIN(1), EXPTOOLS_BUILTIN(2), EXPTOOLS_BUILTIN(0)};
#undef EXPTOOLS_BUILTIN
static_assert(std::size(builtins) == std::size(programs));

}  // namespace

features exptools_zsh::module_features = {builtins, std::size(builtins), nullptr, 0, nullptr, 0, nullptr, 0, 0};

bool exptools_shell::shell_interrupted() { return (errflag & ERRFLAG_INT) != 0; }
