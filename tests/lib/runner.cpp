// SPDX-License-Identifier: ISC
// Runs each row of an end-to-end table as calls of the library in place of
// starting the program, and compares the bytes and the status with the row.
//
//   lib_runner PROGRAM CASES [--python=SCRIPT] [gtest flags]
//
// With --python, the calls are the Python module's (python/exptools.py),
// made by SCRIPT (tests/lib/python_calls.py) in one python3 that the runner
// starts, and the buffers are the module's own.
//
// PROGRAM is miniexp, exp or stackexp. Each row is run twice, on its words
// (exptools_run_words) and on its line, the words joined by single blanks
// (exptools_run), with buffers of a few bytes first, whose cut bytes and full
// lengths must agree with the row, then again with room for every byte.
// A call writes no descriptor, and runs in the caller's process: the rows
// whose surroundings are a process's own (a standard output other than one
// that is read, limits, an environment, seccomp, signals) are skipped, and say
// why. A word with a NUL in it ends there, as exec ends it; its line would
// not, so such a row is run on its words alone.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../support/row_test.hpp"
#include "../support/surroundings.hpp"
#include "exptools.h"

namespace {

struct Run {
  int returned = 0;
  exptools_result result{};
  std::string out;
  std::string err;
};

// A buffer this small cuts most outputs short: the first call of a row
// holds the cut bytes and the full lengths to the call with room.
constexpr std::size_t small = 4;

template <typename Call>
Run run(const Call& call, std::vector<std::string>& failures) {
  char out_small[small];
  char err_small[small];
  Run cut;
  cut.returned = call(out_small, small, err_small, small, &cut.result);
  Run r;
  if (cut.returned != EXPTOOLS_OK) {
    r.returned = cut.returned;
    return r;
  }
  std::vector<char> out(cut.result.out_length + 1);
  std::vector<char> err(cut.result.err_length + 1);
  r.returned = call(out.data(), out.size(), err.data(), err.size(), &r.result);
  r.out.assign(out.data(), std::min(r.result.out_length, out.size() - 1));
  r.err.assign(err.data(), std::min(r.result.err_length, err.size() - 1));
  if (r.result.out_length != cut.result.out_length || r.result.err_length != cut.result.err_length ||
      r.result.status != cut.result.status)
    failures.push_back("a call with small buffers gave other lengths or another status than one with room");
  const auto holds_cut = [](const char* cut_bytes, const std::string& whole) {
    const std::size_t kept = std::min(whole.size(), small - 1);
    return std::memcmp(cut_bytes, whole.data(), kept) == 0 && cut_bytes[kept] == '\0';
  };
  if (!holds_cut(out_small, r.out) || !holds_cut(err_small, r.err))
    failures.push_back("a small buffer does not hold the front of the output and a NUL behind it");
  return r;
}

// The Python module's calls, through one python3 of python_calls.py.
class PythonCalls {
 public:
  explicit PythonCalls(const std::string& script) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      execlp("python3", "python3", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~PythonCalls() {
    close(to_);
    close(from_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  PythonCalls(const PythonCalls&) = delete;
  PythonCalls& operator=(const PythonCalls&) = delete;

  // The call, or a Run whose returned says the module did not answer.
  Run call(int program, const std::vector<std::string>& words) {
    std::string request;
    put(request, program);
    put(request, static_cast<std::int32_t>(words.size()));
    for (const std::string& w : words) {
      put(request, static_cast<std::int32_t>(w.size()));
      request += w;
    }
    Run r;
    r.returned = -100;
    if (::write(to_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return r;
    std::int32_t status = 0;
    if (!take(&status, 4) || !take_text(r.out) || !take_text(r.err)) return r;
    r.returned = EXPTOOLS_OK;
    r.result = {status, r.out.size(), r.err.size()};
    return r;
  }

 private:
  static void put(std::string& to, std::int32_t n) { to.append(reinterpret_cast<const char*>(&n), 4); }
  bool take(void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
      const ssize_t got = read(from_, bytes, size);
      if (got <= 0) return false;
      bytes += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }
  bool take_text(std::string& text) {
    std::int32_t size = 0;
    if (!take(&size, 4) || size < 0) return false;
    text.resize(static_cast<std::size_t>(size));
    return take(text.data(), text.size());
  }

  pid_t child_ = -1;
  int to_ = -1;
  int from_ = -1;
};

PythonCalls* python = nullptr;

// Why the library cannot hold the row's surroundings, or "".
std::string unfit(const surroundings::Common& where) {
  if (where.stdout_is != "pipe" && where.stdout_is != "file")
    return "standard output is " + where.stdout_is + ": the library writes into buffers, never a descriptor";
  if (!where.limits.empty()) return "a limit of the process, which a call inside it cannot be given";
  if (where.stop_in_write || where.nonblocking) return "a write that waits, which a buffer never does";
  if (where.environment_bytes >= 0 || where.environment_variables >= 0 || where.at_edge || where.no_randomisation)
    return "the layout of a new process's stack, which a call does not start";
  if (where.no_getrlimit || where.no_prlimit) return "a seccomp filter, which would hold the whole test process";
  return "";
}

std::string joined_by_spaces(const std::vector<std::string>& words) {
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) line += (i == 0 ? "" : " ") + words[i];
  return line;
}

void check(int program, const cases::Row& row) {
  const std::vector<std::string> arguments = row.fields(0);
  surroundings::Common where;
  surroundings::read_words(row.fields(4), where);
  if (!where.error.empty()) return cases::fail_at(row, where.error);
  if (const std::string why = unfit(where); !why.empty()) GTEST_SKIP() << row.at() << ": " << why;

  std::vector<const char*> words;
  words.reserve(arguments.size());
  for (const std::string& a : arguments) words.push_back(a.c_str());
  const bool has_nul = std::any_of(arguments.begin(), arguments.end(),
                                   [](const std::string& a) { return a.find('\0') != std::string::npos; });
  const std::string line = joined_by_spaces(arguments);

  for (int form = 0; form < (has_nul ? 1 : 2); ++form) {
    for (int i = 0; i < where.runs; ++i) {
      std::vector<std::string> failures;
      Run r;
      if (python != nullptr)
        r = python->call(form == 0 ? program : program + 3, form == 0 ? arguments : std::vector<std::string>{line});
      else if (form == 0)
        r = run(
            [&](char* o, std::size_t os, char* e, std::size_t es, exptools_result* res) {
              return exptools_run_words(program, static_cast<int>(words.size()), words.data(), o, os, e, es, res);
            },
            failures);
      else
        r = run([&](char* o, std::size_t os, char* e, std::size_t es,
                    exptools_result* res) { return exptools_run(program, line.c_str(), o, os, e, es, res); },
                failures);
      cases::Differences d(row);
      if (r.returned != EXPTOOLS_OK)
        d.add(r.returned == -100 ? "the Python module did not answer"
                                 : "the call returned " + std::to_string(r.returned));
      d.compare("exit status", std::to_string(r.result.status), 1);
      d.compare_bytes("standard output", r.out, 2);
      d.compare_bytes("standard error", r.err, 3);
      for (std::string& f : failures) d.add(std::move(f));
      d.report(std::string(python != nullptr ? "exptools.run, " : "") +
               (form == 0 ? "exptools_run_words on " : "exptools_run on ") + surroundings::shown_words(arguments));
      if (!d.empty()) return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::string_view names[] = {"miniexp", "exp", "stackexp"};
  std::unique_ptr<PythonCalls> calls;
  constexpr std::string_view python_flag = "--python=";
  if (argc == 4 && std::string_view(argv[3]).starts_with(python_flag)) {
    calls = std::make_unique<PythonCalls>(std::string(argv[3] + python_flag.size()));
    python = calls.get();
    argc = 3;
  }
  const int program = argc == 3 ? static_cast<int>(std::find(std::begin(names), std::end(names), argv[1]) - names) : 3;
  if (program >= 3) {
    std::fprintf(stderr, "usage: %s miniexp|exp|stackexp CASES [gtest flags]\n", argv[0]);
    return 2;
  }
  const cases::CaseFile file = cases::read_case_file(argv[2]);
  if (!file.error.empty()) {
    std::fprintf(stderr, "%s\n", file.error.c_str());
    return 2;
  }
  cases::register_rows(file, [program](const cases::Row& row) { check(program, row); });
  return RUN_ALL_TESTS();
}
