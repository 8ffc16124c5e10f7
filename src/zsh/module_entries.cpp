// SPDX-License-Identifier: ISC
#include "zsh/module_entries.hpp"

using exptools_zsh::calls_in_progress;
using exptools_zsh::module_features;

int exptools_zsh::calls_in_progress = 0;

// zsh looks these up by name in the module it loads. The module keeps no
// state of its own but the count of its calls in progress, so there is
// nothing to set up or finish.
extern "C" {
[[gnu::visibility("default")]] int setup_(Module) { return 0; }
[[gnu::visibility("default")]] int features_(Module module, char*** names) {
  *names = featuresarray(module, &module_features);
  return 0;
}
[[gnu::visibility("default")]] int enables_(Module module, int** enables) {
  return handlefeatures(module, &module_features, enables);
}
[[gnu::visibility("default")]] int boot_(Module) { return 0; }
// The builtins are taken out of the shell before the module goes, but not
// while one of them is in progress: the module stays as it is, and zmodload
// fails. zsh itself says nothing where a module refuses, so the module says
// why, as zsh words its own refusal of a module that another one uses.
[[gnu::visibility("default")]] int cleanup_(Module module) {
  if (calls_in_progress > 0) {
    zwarnnam("zmodload", "module %s is in use and cannot be unloaded", module->node.nam);
    return 1;
  }
  return setfeatureenables(module, &module_features, nullptr);
}
[[gnu::visibility("default")]] int finish_(Module) { return 0; }
}
