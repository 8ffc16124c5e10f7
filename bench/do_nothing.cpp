// SPDX-License-Identifier: ISC
// A module builtin that does nothing but what every builtin that sets a
// parameter does: `nop -v NAME WORD...` checks NAME and sets it to "7". The
// floor beside which bench/measure weighs the module's builtins in a zsh
// loop; never installed.
#include <iterator>

#include "zsh/module_entries.hpp"

namespace {

int do_nothing(char* name, char** words, Options, int) {
  const exptools_zsh::InCall in_call;  // as the module's builtins count theirs
  if (words[0] == nullptr || words[1] == nullptr || !isident(words[1])) {
    zwarnnam(name, "usage: nop -v NAME WORD...");
    return 2;
  }
  setsparam(words[1], ztrdup("7"));
  return 0;
}

builtin builtins[] = {BUILTIN(const_cast<char*>("nop"), BINF_HANDLES_OPTS, do_nothing, 0, -1, 0, nullptr, nullptr)};
}  // namespace

features exptools_zsh::module_features = {builtins, std::size(builtins), nullptr, 0, nullptr, 0, nullptr, 0, 0};
