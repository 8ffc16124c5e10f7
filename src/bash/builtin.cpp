// SPDX-License-Identifier: ISC
#include "bash/builtin.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "bash/shell_boundary.hpp"

namespace exptools_bash {
namespace {

// The builtin's words laid out as exec lays out a program's arguments, as
// miniexp's cutter needs them: writable, each directly behind the NUL that
// ends the one before, and listed in a vector that a null ends. A short
// command line fits in the object; a longer one takes memory from the C
// library.
class CommandLine {
 public:
  CommandLine(const char* name, const WORD_LIST* words);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;
  ~CommandLine() { std::free(heap_); }

  // False where there was no memory for the line.
  bool laid_out() const { return argv_ != nullptr; }
  int argc() const { return argc_; }
  char** argv() const { return argv_; }

 private:
  char* inline_vector_[32];
  char inline_bytes_[512];
  void* heap_ = nullptr;
  int argc_ = 0;
  char** argv_ = nullptr;
};

CommandLine::CommandLine(const char* name, const WORD_LIST* words) {
  std::size_t count = 1;
  std::size_t bytes = std::strlen(name) + 1;
  for (const WORD_LIST* w = words; w != nullptr; w = w->next) {
    ++count;
    bytes += std::strlen(w->word->word) + 1;
  }
  if (count >= INT_MAX) return;
  char** vector = inline_vector_;
  char* line = inline_bytes_;
  if (count + 1 > std::size(inline_vector_) || bytes > sizeof inline_bytes_) {
    // malloc's block is aligned for the pointers, which come first.
    heap_ = std::malloc((count + 1) * sizeof(char*) + bytes);
    if (heap_ == nullptr) return;
    vector = static_cast<char**>(heap_);
    line = reinterpret_cast<char*>(vector + count + 1);
  }
  std::size_t i = 0;
  const auto put = [&](const char* argument) {
    const std::size_t size = std::strlen(argument) + 1;
    vector[i++] = static_cast<char*>(std::memcpy(line, argument, size));
    line += size;
  };
  put(name);
  for (const WORD_LIST* w = words; w != nullptr; w = w->next) put(w->word->word);
  vector[i] = nullptr;
  argc_ = static_cast<int>(count);
  argv_ = vector;
}

// Whether the word is a NAME that printf -v would take, an array element
// included; where it is not, bash's own message says so.
bool valid_name(WORD_DESC* word, int& bind_flags) {
  int flags = 0;
  SET_VFLAGS(word->flags, flags, bind_flags);
  if (legal_identifier(word->word) || valid_array_reference(word->word, flags)) return true;
  sh_invalidid(word->word);
  return false;
}

int call(WORD_LIST* words, ProgramEntry program, const char* name) {
  WORD_DESC* variable = nullptr;
  int bind_flags = 0;
  if (words != nullptr && words->next != nullptr && std::strcmp(words->word->word, "-v") == 0) {
    variable = words->next->word;
    words = words->next->next;
    if (!valid_name(variable, bind_flags)) return EX_USAGE;
  }
  const CommandLine line(name, words);
  if (!line.laid_out()) {
    builtin_error("%s", std::strerror(ENOMEM));
    return cannot_run;
  }
  Capture capture;
  begin_call(variable != nullptr ? &capture : nullptr);
  const int status = program(line.argc(), line.argv());
  end_call();
  if (variable == nullptr) return status;
  // bash says why a variable cannot be set.
  const SHELL_VAR* bound = builtin_bind_variable(variable->word, capture.c_str(), bind_flags);
  stupidly_hack_special_variables(variable->word);
  return bound == nullptr || readonly_p(bound) || noassign_p(bound) ? EX_USAGE : status;
}

}  // namespace

int run(WORD_LIST* words, ProgramEntry program, const char* name) {
  const int status = call(words, program, name);
  // An interrupt or a terminating signal that came during the call is acted
  // on as bash's own builtins do, once the call has given back all it took
  // (bash leaves this frame by a long jump).
  QUIT;
  return status;
}

}  // namespace exptools_bash
