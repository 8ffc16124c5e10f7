// SPDX-License-Identifier: ISC
// Arguments laid out as exec lays them out for a program: one after another,
// each ended by a NUL, with a null pointer behind the last, in memory that a
// cutter may write. The line starts at a chosen offset from a 64-byte
// boundary, so that a cutter that reads blocks meets every alignment. Guard
// bytes lie before the line and behind its last NUL: a cutter may read a
// block's worth of them, but they must not change the word, and it must
// never write them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cases {

class LaidOutArguments {
 public:
  LaidOutArguments(const std::vector<std::string>& arguments, std::size_t offset) {
    std::size_t size = 0;
    for (const std::string& a : arguments) size += a.size() + 1;
    memory_.resize(guard + 64 + offset + size + guard + 1);
    const auto address = reinterpret_cast<std::uintptr_t>(memory_.data());
    start_ = guard + (64 - address % 64) % 64 + offset;
    end_ = start_ + size;
    // A quote mark before the line would end the word, and ordinary bytes
    // behind it would lengthen it, were either taken for the line's. The
    // last byte stops a cutter that overruns before it leaves the memory.
    std::fill(memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(start_), '"');
    std::fill(memory_.begin() + static_cast<std::ptrdiff_t>(end_), memory_.end() - 1, 'x');
    memory_.back() = '\0';
    char* p = memory_.data() + start_;
    for (const std::string& a : arguments) {
      pointers_.push_back(p);
      p = std::copy(a.begin(), a.end(), p);
      *p++ = '\0';
    }
    pointers_.push_back(nullptr);
    guards_ = copy_of_guards();
  }

  std::span<char* const> arguments() const { return {pointers_.data(), pointers_.size() - 1}; }

  // Whether the bytes outside the line are as they were laid out.
  bool guards_intact() const { return copy_of_guards() == guards_; }

 private:
  static constexpr std::size_t guard = 64;

  std::string copy_of_guards() const {
    return std::string(memory_.data(), start_) + std::string(memory_.data() + end_, memory_.size() - end_);
  }

  std::vector<char> memory_;
  std::vector<char*> pointers_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::string guards_;
};

}  // namespace cases
