// The command-line cutter of miniexp: the argument word, with quoting.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace miniexp_core {

// The first word of the command line that is the arguments joined by single
// spaces. Spaces and tabs separate words; a double quote ends the word being
// built and switches quoting, under which blanks belong to the word; \" is a
// double quote inside the word. The word is a view of the argument it stands
// in, unless it had to be put together: then it is a view of storage.
std::string_view first_word(std::span<const char* const> arguments, std::string& storage);

}  // namespace miniexp_core
