// SPDX-License-Identifier: ISC
// The memory that a call of the module's builtins takes, from the C library,
// as zsh's heap must be entered (tests/unit/zsh_heap_test.cpp holds it, with
// stand-ins for zsh's signal queue).
#include <cstddef>
#include <cstdlib>

#include "shell/shell_boundary.hpp"
#include "zsh/zsh_api.hpp"

// zsh runs a trap inside its signal handler, where the signal comes while
// zsh's signals are not queued, and the trap's code takes memory: so the C
// library's heap is entered only with them queued, as zsh's own allocation
// enters it. A trap held back meanwhile runs once they are unqueued, after the
// heap is left. (zsh's zalloc would end the shell where there is no memory,
// which a call reports instead.)
void* exptools_shell::shell_allocate(std::size_t size) {
  queue_zsh_signals();
  void* const block = std::malloc(size);
  unqueue_zsh_signals();
  return block;
}

void* exptools_shell::shell_reallocate(void* block, std::size_t size) {
  queue_zsh_signals();
  void* const grown = std::realloc(block, size);
  unqueue_zsh_signals();
  return grown;
}

void exptools_shell::shell_free(void* block) {
  queue_zsh_signals();
  std::free(block);
  unqueue_zsh_signals();
}
