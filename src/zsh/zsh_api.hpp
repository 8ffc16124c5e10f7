// SPDX-License-Identifier: ISC
// The part of zsh's module interface that the module uses: its headers are C,
// and zsh's own symbols are found in the shell that loads the module, not
// linked.
#pragma once

// A few of zsh's prototypes name a parameter "new", which C++ reserves; the
// name means nothing outside the prototype, so it is renamed while zsh's
// headers are read. Clang warns of any macro that hides a keyword, here too.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
extern "C" {
#define new new_
#include "zsh.mdh"
#undef new
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// zsh's queue_signals() and unqueue_signals(), as functions: the macros step
// zsh's volatile counter with ++ and --, which C++20 deprecates on a volatile,
// and Clang warns of it wherever they are expanded, though they are zsh's.
// The counter is zsh's, and is stepped as zsh steps it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-volatile"
#endif
inline void queue_zsh_signals() { queue_signals(); }
inline void unqueue_zsh_signals() { unqueue_signals(); }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
