// SPDX-License-Identifier: ISC
// The library's calls (exptools.h): each program's own entry, as the shells'
// builtins run it, over the builtins' boundary (shell/shell_boundary.hpp)
// with both outputs kept in the caller's buffers.
#include "exptools.h"

#include <cstdlib>
#include <cstring>

#include "shell/command_line.hpp"
#include "shell/program.hpp"
#include "shell/shell_boundary.hpp"

namespace exptools_shell {

// No shell: nothing interrupts a call but the caller's own signal handlers,
// whose interrupted writes cannot happen here, since no descriptor is
// written.
bool shell_interrupted() { return false; }

void* shell_allocate(std::size_t size) { return std::malloc(size); }
void* shell_reallocate(void* block, std::size_t size) { return std::realloc(block, size); }
void shell_free(void* block) { std::free(block); }

}  // namespace exptools_shell

namespace {

using exptools_shell::OutputBuffer;
using exptools_shell::Program;
using exptools_shell::programs;

// A call's program is its index in the shells' table.
static_assert(programs[EXPTOOLS_MINIEXP].entry == exptools_miniexp_main &&
              programs[EXPTOOLS_EXP].entry == exptools_exp_main &&
              programs[EXPTOOLS_STACKEXP].entry == exptools_stackexp_main && std::size(programs) == 3);

bool valid_buffer(const char* data, std::size_t size) { return data != nullptr || size == 0; }

bool valid_call(int program, const char* out, std::size_t out_size, const char* err, std::size_t err_size,
                const exptools_result* result) {
  return result != nullptr && static_cast<unsigned>(program) < std::size(programs) && valid_buffer(out, out_size) &&
         valid_buffer(err, err_size);
}

// A call that ends with an error: the result and the buffers emptied all
// the same, so that it leaves nothing of an earlier call behind.
[[gnu::cold]] int refuse(int error, char* out, std::size_t out_size, char* err, std::size_t err_size,
                         exptools_result* result) {
  if (result != nullptr) *result = {};
  if (out != nullptr && out_size > 0) out[0] = '\0';
  if (err != nullptr && err_size > 0) err[0] = '\0';
  return error;
}

// Runs the program on its arguments (argv[argc] a null pointer), into the
// buffers.
void run_laid_out(const Program& p, int argc, char** argv, char* out, std::size_t out_size, char* err,
                  std::size_t err_size, exptools_result* result) {
  OutputBuffer buffers[2] = {{out, out_size}, {err, err_size}};
  exptools_shell::CallState state{.buffers = buffers};
  const int status = exptools_shell::run_call(state, p.entry, argc, argv);
  *result = {status, buffers[0].length, buffers[1].length};
}

// Runs the program on its words laid out as exec lays them out.
template <typename EachWord>
int run(int program, const EachWord& each_word, char* out, std::size_t out_size, char* err, std::size_t err_size,
        exptools_result* result) {
  const Program& p = programs[static_cast<unsigned>(program)];
  const exptools_shell::CommandLine line(p.name, each_word);
  if (!line.laid_out()) return refuse(EXPTOOLS_NO_MEMORY, out, out_size, err, err_size, result);
  run_laid_out(p, line.argc(), line.argv(), out, out_size, err, err_size, result);
  return EXPTOOLS_OK;
}

}  // namespace

extern "C" {

[[gnu::visibility("default")]] int exptools_run(int program, const char* line, char* out, std::size_t out_size,
                                                char* err, std::size_t err_size, exptools_result* result) {
  if (!valid_call(program, out, out_size, err, err_size, result) || line == nullptr)
    return refuse(EXPTOOLS_BAD_ARGUMENT, out, out_size, err, err_size, result);
  // The line is one argument: the arguments joined by single blanks are the
  // command line itself. exp and stackexp only read their arguments, which
  // need not lie as exec lays them out (common/argument_word.hpp), so they
  // take the caller's line as it is.
  if (program == EXPTOOLS_MINIEXP) {
    // miniexp cuts its word in place: over a copy.
    return run(
        program, [line](const auto& f) { f(line); }, out, out_size, err, err_size, result);
  }
  char* argv[] = {const_cast<char*>(programs[program].name), const_cast<char*>(line), nullptr};
  run_laid_out(programs[program], 2, argv, out, out_size, err, err_size, result);
  return EXPTOOLS_OK;
}

[[gnu::visibility("default")]] int exptools_run_words(int program, int count, const char* const* words, char* out,
                                                      std::size_t out_size, char* err, std::size_t err_size,
                                                      exptools_result* result) {
  if (!valid_call(program, out, out_size, err, err_size, result) || count < 0 || (words == nullptr && count > 0))
    return refuse(EXPTOOLS_BAD_ARGUMENT, out, out_size, err, err_size, result);
  for (int i = 0; i < count; ++i)
    if (words[i] == nullptr) return refuse(EXPTOOLS_BAD_ARGUMENT, out, out_size, err, err_size, result);
  return run(
      program,
      [count, words](const auto& f) {
        for (int i = 0; i < count; ++i) f(words[i]);
      },
      out, out_size, err, err_size, result);
}

}  // extern "C"
