// SPDX-License-Identifier: ISC
#include "zsh/module_entries.hpp"

using exptools_zsh::module_features;

// zsh looks these up by name in the module it loads. The module keeps no
// state of its own, so there is nothing to set up or finish.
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
// The builtins are taken out of the shell before the module goes.
[[gnu::visibility("default")]] int cleanup_(Module module) {
  return setfeatureenables(module, &module_features, nullptr);
}
[[gnu::visibility("default")]] int finish_(Module) { return 0; }
}
