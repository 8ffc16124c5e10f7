// SPDX-License-Identifier: ISC
// The part of zsh's module interface that the module uses: its headers are C,
// and zsh's own symbols are found in the shell that loads the module, not
// linked.
#pragma once

extern "C" {
// A few of zsh's prototypes name a parameter "new", which C++ reserves; the
// name means nothing outside the prototype.
#define new new_
#include "zsh.mdh"
#undef new
}
