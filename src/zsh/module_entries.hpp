// SPDX-License-Identifier: ISC
// The entries that zsh calls in a module as it loads, enables and unloads it
// (module_entries.cpp): the same for every module here, over the features
// that the module's own file defines.
#pragma once

#include "zsh/zsh_api.hpp"

namespace exptools_zsh {

// The module's builtins, as zsh lists them.
extern features module_features;

}  // namespace exptools_zsh
