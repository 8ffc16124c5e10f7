// SPDX-License-Identifier: ISC
#include "shell/command_line.hpp"

#include <climits>
#include <cstring>
#include <iterator>

#include "shell/shell_boundary.hpp"

namespace exptools_shell {

CommandLine::~CommandLine() { shell_free(heap_); }

void CommandLine::measure(const char* argument) {
  ++count_;
  bytes_ += std::strlen(argument) + 1;
}

bool CommandLine::reserve() {
  // Keeps argc()'s cast to int in range.
  if (count_ >= INT_MAX) return false;
  vector_ = inline_vector_;
  line_ = inline_bytes_;
  // The extra entry is for the closing null: 31 words, the name included, fill the 32 inline
  // entries, and a 32nd sends the line to the heap.
  if (count_ + 1 > std::size(inline_vector_) || bytes_ > sizeof inline_bytes_) {
    // The C library's block is aligned for the pointers, which come first.
    heap_ = shell_allocate((count_ + 1) * sizeof(char*) + bytes_);
    if (heap_ == nullptr) return false;
    vector_ = static_cast<char**>(heap_);
    line_ = reinterpret_cast<char*>(vector_ + count_ + 1);
  }
  // put() moves vector_ on, so the start is kept here; a failed reserve() leaves argv_ null, which
  // laid_out() reports.
  argv_ = vector_;
  return true;
}

void CommandLine::put(const char* argument) {
  const std::size_t size = std::strlen(argument) + 1;
  *vector_++ = static_cast<char*>(std::memcpy(line_, argument, size));
  line_ += size;
}

void CommandLine::finish() { *vector_ = nullptr; }

}  // namespace exptools_shell
