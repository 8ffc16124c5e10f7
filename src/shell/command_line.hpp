// SPDX-License-Identifier: ISC
// A builtin's words laid out as exec lays out a program's arguments, as
// miniexp's cutter needs them: writable, each directly behind the NUL that
// ends the one before, and listed in a vector that a null ends. Nothing here
// knows the shell: each shell's builtin hands its words over as it holds them.
#pragma once

#include <cstddef>

namespace exptools_shell {

class CommandLine {
 public:
  // each_word(f) calls f with every word after name, in order; it is called
  // twice, to measure the line and to copy it.
  template <typename EachWord>
  CommandLine(const char* name, const EachWord& each_word) {
    measure(name);
    each_word([this](const char* word) { measure(word); });
    if (!reserve()) return;
    put(name);
    each_word([this](const char* word) { put(word); });
    finish();
  }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;
  ~CommandLine();

  // False where there was no memory for the line.
  bool laid_out() const { return argv_ != nullptr; }
  // Of a line laid out: its words, the name included (fewer than INT_MAX,
  // or reserve() lays out none), and their vector.
  int argc() const { return static_cast<int>(count_); }
  char** argv() const { return argv_; }

  // A short command line fits in the object; a longer one takes memory from
  // the shell's heap (shell_allocate).
  static constexpr std::size_t inline_words = 30;   // the name and the null besides
  static constexpr std::size_t inline_bytes = 512;  // every NUL included

 private:
  void measure(const char* argument);
  bool reserve();
  void put(const char* argument);
  void finish();

  void* heap_ = nullptr;
  std::size_t count_ = 0;  // the arguments, the name included
  std::size_t bytes_ = 0;
  char** vector_ = nullptr;  // where the next argument's entry goes
  char* line_ = nullptr;     // where its bytes go
  char** argv_ = nullptr;
  char* inline_vector_[inline_words + 2];
  // Last, so that a line longer than its room runs out of the object, where
  // the address sanitizer sees it.
  char inline_bytes_[inline_bytes];
};

}  // namespace exptools_shell
