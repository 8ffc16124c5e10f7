// SPDX-License-Identifier: ISC
// The part of bash's loadable-builtin interface that the builtins use: its
// headers are C, and bash's own symbols are found in the shell that loads the
// builtin, not linked.
#pragma once

// In the order that bash's own loadables include them: each needs the ones
// before it.
extern "C" {
// clang-format off
#include "builtins.h"
#include "shell.h"
#include "common.h"
// clang-format on
}

namespace exptools_bash {

// bash's tables take their texts as char*, and only read them.
constexpr char* text(const char* s) { return const_cast<char*>(s); }

}  // namespace exptools_bash
