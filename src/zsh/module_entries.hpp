// SPDX-License-Identifier: ISC
// The entries that zsh calls in a module as it loads, enables and unloads it
// (module_entries.cpp): the same for every module here, over the features
// that the module's own file defines.
#pragma once

#include "zsh/zsh_api.hpp"

namespace exptools_zsh {

// The module's builtins, as zsh lists them.
extern features module_features;

// How many of the module's builtins are in progress. Code that zsh runs
// inside a call (a math function in -v's subscript, a trap while the call
// waits) may unload the module, whose code the call then returns into: the
// module refuses to be unloaded while one is.
extern int calls_in_progress;

// Counts a builtin's call as in progress for as long as it lives.
class InCall {
 public:
  InCall() { ++calls_in_progress; }
  InCall(const InCall&) = delete;
  InCall& operator=(const InCall&) = delete;
  ~InCall() { --calls_in_progress; }
};

}  // namespace exptools_zsh
