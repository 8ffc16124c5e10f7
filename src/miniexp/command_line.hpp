// SPDX-License-Identifier: ISC
// The command-line cutter of miniexp: the argument word, with quoting.
#pragma once

#include <span>
#include <string_view>

namespace miniexp_core {

// The first word of the command line that is the arguments joined by single
// spaces. Spaces and tabs separate words; a double quote ends the word being
// built and switches quoting, under which blanks belong to the word; \" is a
// double quote inside the word.
//
// The word is put together in place, over the bytes it is cut from, and the
// result is a view of them: the arguments must be writable and lie one after
// another, each directly behind the NUL that ends the one before, and a null
// pointer must follow the last, as exec hands them to a program. A cut word
// is never longer than the bytes it was cut from, so it never overtakes its
// reading. Should an argument not follow on from the one before, the command
// line ends there.
std::string_view first_word(std::span<char* const> arguments);

}  // namespace miniexp_core
