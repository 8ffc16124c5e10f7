// SPDX-License-Identifier: ISC
#include "bash/builtin.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "shell/command_line.hpp"
#include "shell/shell_boundary.hpp"

namespace exptools_bash {
namespace {

using exptools_shell::cannot_run;
using exptools_shell::Capture;
using exptools_shell::CommandLine;

// Whether the word is a NAME that printf -v would take, an array element
// included; where it is not, bash's own message says so.
bool valid_name(WORD_DESC* word, int& bind_flags) {
  int flags = 0;
  SET_VFLAGS(word->flags, flags, bind_flags);
  if (legal_identifier(word->word) || valid_array_reference(word->word, flags)) return true;
  sh_invalidid(word->word);
  return false;
}

// What the program writes to standard output under -v. bash refuses some
// values by a long jump to its top level, past every frame of the builtin:
// an arithmetic error in a subscript, a text given to an integer variable.
// So the capture is no object of a frame that the jump leaves, and its memory
// is given back by an unwind-protect, which bash runs before it jumps. This
// one is the outermost call's; a call that a trap makes inside another
// (calls_in_progress, below), whose capture is still to be put into its
// variable, takes one of its own from the heap.
Capture outermost_capture;

// bash's header declares add_unwind_protect without its parameters, which
// C++ reads as none: here it is as bash calls it.
using AddUnwindProtect = void (*)(void (*cleanup)(char*), char* argument);

void add_cleanup(void (*cleanup)(char*), char* argument) {
  const auto add = reinterpret_cast<AddUnwindProtect>(&add_unwind_protect);
  add(cleanup, argument);
}

// bash runs the user's code inside a call: it expands the subscript of -v's
// NAME as it sets the variable, and runs a trap there while it reads a
// command substitution's output. That code may delete the builtin (enable
// -d), and with it the builtin's code that the call returns into. So while a
// call is in progress, the builtin's entry in bash's table is marked as
// built into bash, the one mark on which enable -d refuses (with its own
// message, "not dynamically loaded", and status 1): the unload function that
// enable -d calls cannot refuse. Calls that a trap makes inside a call are
// counted, and the first call's end takes the mark away.
int calls_in_progress = 0;
sh_builtin_func_t* marked = nullptr;  // the function of the entry marked, or null

void enter_call(const char* name) {
  if (calls_in_progress++ > 0) return;
  builtin* const entry = builtin_address_internal(text(name), 1);
  if (entry != nullptr && (entry->flags & STATIC_BUILTIN) == 0) {
    entry->flags |= STATIC_BUILTIN;
    marked = entry->function;
  }
}

// The entry is looked up again, since bash moves its table as builtins come
// and go, and enable -f may have put another builtin of the name in its place
// meanwhile, which is left as it is.
void leave_call(char* name) {
  if (--calls_in_progress > 0) return;
  builtin* const entry = builtin_address_internal(name, 1);
  if (marked != nullptr && entry != nullptr && entry->function == marked) entry->flags &= ~STATIC_BUILTIN;
  marked = nullptr;
}

// The capture for a call under -v, or null where there is no memory for it.
Capture* take_capture() {
  if (calls_in_progress == 1) return &outermost_capture;
  void* const room = exptools_shell::shell_allocate(sizeof(Capture));
  return room != nullptr ? new (room) Capture : nullptr;
}

// Gives back the memory that the capture took: an unwind-protect's cleanup.
void give_back(char* taken) {
  auto* const capture = reinterpret_cast<Capture*>(taken);
  if (capture == &outermost_capture) {
    capture->clear();
    return;
  }
  capture->~Capture();
  exptools_shell::shell_free(capture);
}

// Puts the capture into the variable, and returns the call's status: the
// program's, or 2 where bash will not set the variable (bash says why).
int assign(WORD_DESC* variable, int bind_flags, int status, Capture* capture) {
  // The frame's name stays on bash's list until the frame is run.
  char* const frame = text("exptools -v");
  begin_unwind_frame(frame);
  add_cleanup(give_back, reinterpret_cast<char*>(capture));
  const SHELL_VAR* bound = builtin_bind_variable(variable->word, capture->c_str(), bind_flags);
  stupidly_hack_special_variables(variable->word);
  run_unwind_frame(frame);
  return bound == nullptr || readonly_p(bound) || noassign_p(bound) ? EX_USAGE : status;
}

int call(WORD_LIST* words, ProgramEntry program, const char* name) {
  WORD_DESC* variable = nullptr;
  int bind_flags = 0;
  if (words != nullptr && words->next != nullptr && std::strcmp(words->word->word, "-v") == 0) {
    variable = words->next->word;
    words = words->next->next;
    if (!valid_name(variable, bind_flags)) return EX_USAGE;
  }
  int status;
  Capture* capture = nullptr;
  {
    // Given back before the variable is set, where bash may jump away.
    const CommandLine line(name, [words](const auto& each) {
      for (const WORD_LIST* w = words; w != nullptr; w = w->next) each(w->word->word);
    });
    if (!line.laid_out() || (variable != nullptr && (capture = take_capture()) == nullptr)) {
      builtin_error("%s", std::strerror(ENOMEM));
      return cannot_run;
    }
    exptools_shell::CallState state{.capture = capture};
    status = exptools_shell::run_call(state, program, line.argc(), line.argv());
  }
  return variable != nullptr ? assign(variable, bind_flags, status, capture) : status;
}

}  // namespace

int run(WORD_LIST* words, ProgramEntry program, const char* name) {
  // The call ends in this frame, where bash jumps out of it too.
  char* const frame = text("exptools call");
  enter_call(name);
  begin_unwind_frame(frame);
  add_cleanup(leave_call, text(name));
  const int status = call(words, program, name);
  run_unwind_frame(frame);
  // An interrupt or a terminating signal that came during the call is acted
  // on as bash's own builtins do, once the call has given back all it took
  // (bash leaves this frame by a long jump).
  QUIT;
  return status;
}

}  // namespace exptools_bash

bool exptools_shell::shell_interrupted() { return interrupt_state != 0 || terminating_signal != 0; }

// bash runs its traps between commands, never inside its signal handlers, so
// the C library's heap is the builtin's as it stands.
void* exptools_shell::shell_allocate(std::size_t size) { return std::malloc(size); }
void* exptools_shell::shell_reallocate(void* block, std::size_t size) { return std::realloc(block, size); }
void exptools_shell::shell_free(void* block) { std::free(block); }
