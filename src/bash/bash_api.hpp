// The part of bash's loadable-builtin interface that the builtins use: its
// headers are C, and bash's own symbols are found in the shell that loads the
// builtin, not linked.
#pragma once

extern "C" {
#include "builtins.h"
#include "shell.h"
#include "bashgetopt.h"
#include "common.h"
#include "arrayfunc.h"
#include "quit.h"
#include "sig.h"
#include "variables.h"
}

namespace exptools_bash {

// bash's tables take their texts as char*, and only read them.
constexpr char* text(const char* s) { return const_cast<char*>(s); }

}  // namespace exptools_bash
