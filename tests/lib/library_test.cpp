// SPDX-License-Identifier: ISC
// The library's interface (interface.cases), and what it promises of threads
// and of the process it runs in: several threads at once get every call
// right, the nesting ends cleanly on any thread's stack, and a great many
// calls leave the signals, the descriptors and the memory as they were.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../support/row_test.hpp"
#include "exptools.h"

namespace {

struct Called {
  int returned;
  exptools_result result;
  std::string out;
  std::string err;
};

// A call as the row's first column says, with buffers of the row's sizes,
// filled with 'x' beforehand, so that a NUL that is not written shows.
Called call_row(const cases::Row& row) {
  const cases::Fields call = row.fields(0);
  const cases::Fields arguments = row.fields(1);
  const cases::Fields sizes = row.fields(2);
  const std::vector<std::string> names = {"miniexp", "exp", "stackexp"};
  const auto named = std::find(names.begin(), names.end(), call.at(1));
  const int program = named != names.end() ? static_cast<int>(named - names.begin()) : std::stoi(call.at(1));
  const auto given = [&call](const std::string& word) {
    return std::find(call.begin(), call.end(), word) != call.end();
  };
  const std::size_t out_size = std::stoul(sizes.at(0));
  const std::size_t err_size = std::stoul(sizes.at(1));
  std::vector<char> out(out_size + 1, 'x');
  std::vector<char> err(err_size + 1, 'x');
  char* const out_buffer = given("out=null") ? nullptr : out.data();
  char* const err_buffer = given("err=null") ? nullptr : err.data();
  exptools_result result{-7, 7, 7};
  exptools_result* const result_pointer = given("result=null") ? nullptr : &result;
  int returned;
  if (call.at(0) == "line") {
    const std::string line = arguments.empty() ? "" : arguments.at(0);
    returned = exptools_run(program, given("line=null") ? nullptr : line.c_str(), out_buffer, out_size, err_buffer,
                            err_size, result_pointer);
  } else {
    std::vector<const char*> words;
    words.reserve(arguments.size());
    for (const std::string& a : arguments) words.push_back(a.c_str());
    if (given("word=null")) words.back() = nullptr;
    const int count = given("count=-1") ? -1 : static_cast<int>(words.size());
    returned = exptools_run_words(program, count, given("words=null") ? nullptr : words.data(), out_buffer, out_size,
                                  err_buffer, err_size, result_pointer);
  }
  const auto held = [](const std::vector<char>& buffer, std::size_t size) {
    if (size == 0) return std::string();
    const auto nul = std::find(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), '\0');
    if (nul == buffer.begin() + static_cast<std::ptrdiff_t>(size)) return std::string("(no NUL)");
    return std::string(buffer.begin(), nul);
  };
  return {returned, result, out_buffer == nullptr ? "" : held(out, out_size),
          err_buffer == nullptr ? "" : held(err, err_size)};
}

const bool interface_rows = cases::register_table(CASE_DIR "interface.cases", [](const cases::Row& row) {
  const Called c = call_row(row);
  const cases::Fields expected = row.fields(3);
  cases::Differences d(row);
  d.compare("returned", std::to_string(c.returned), expected.at(0));
  d.compare("status", std::to_string(c.result.status), expected.at(1));
  d.compare("out_length", std::to_string(c.result.out_length), expected.at(2));
  d.compare("err_length", std::to_string(c.result.err_length), expected.at(3));
  d.compare_bytes("out", c.out, 4);
  d.compare_bytes("err", c.err, 5);
  std::string call;
  for (const std::string& word : row.fields(0)) call += (call.empty() ? "" : " ") + word;
  d.report(call + " on " + cases::escaped(row.joined(1)));
});

struct Outputs {
  int status;
  std::string out;
  std::string err;
  bool operator==(const Outputs&) const = default;
  friend void PrintTo(const Outputs& o, std::ostream* os) {
    *os << o.status << " " << cases::escaped(o.out) << " " << cases::escaped(o.err);
  }
};

Outputs run(int program, const std::string& line) {
  char out[512];
  char err[512];
  exptools_result r{};
  if (exptools_run(program, line.c_str(), out, sizeof out, err, sizeof err, &r) != EXPTOOLS_OK) return {-1, "", ""};
  return {r.status, std::string(out, std::min(r.out_length, sizeof out - 1)),
          std::string(err, std::min(r.err_length, sizeof err - 1))};
}

const std::string too_deep = "Error: Too deep nesting.\r\n";

std::string groups(int count) {
  return std::string(static_cast<std::size_t>(count), '(') + "1" + std::string(static_cast<std::size_t>(count), ')');
}

// Runs body on a thread of its own, with a stack of size bytes, or of the
// thread library's default size where size is 0.
void on_thread(std::size_t size, void (*body)()) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (size != 0) {
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, size), 0);
  }
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* b) -> void* {
                  reinterpret_cast<void (*)()>(b)();
                  return nullptr;
                },
                reinterpret_cast<void*>(body)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// 1,000 groups end on a thread of 64 KiB as they end in a program under
// ulimit -s 64: refused where the stack has no room for them (the frames of
// a Debug build), evaluated where it has (those of a release, or of
// ThreadSanitizer's), and never a crash; a group or two always opens.
void thousand_groups_end_cleanly() {
  const Outputs exp = run(EXPTOOLS_EXP, groups(1000));
  EXPECT_TRUE(exp == (Outputs{1, too_deep, ""}) || exp == (Outputs{0, "1", ""})) << testing::PrintToString(exp);
  const Outputs miniexp = run(EXPTOOLS_MINIEXP, groups(1000));
  EXPECT_TRUE(miniexp == (Outputs{1, "", too_deep}) || miniexp == (Outputs{0, "1", ""}))
      << testing::PrintToString(miniexp);
  EXPECT_EQ(run(EXPTOOLS_EXP, groups(2)), (Outputs{0, "1", ""}));
  EXPECT_EQ(run(EXPTOOLS_MINIEXP, groups(2)), (Outputs{0, "1", ""}));
}

// On a stack of 8 MiB, every group that the programs allow, and 1,001
// beyond their bound.
void thousand_groups_held() {
  EXPECT_EQ(run(EXPTOOLS_EXP, groups(1000)), (Outputs{0, "1", ""}));
  EXPECT_EQ(run(EXPTOOLS_MINIEXP, groups(1000)), (Outputs{0, "1", ""}));
  EXPECT_EQ(run(EXPTOOLS_EXP, groups(1001)), (Outputs{1, too_deep, ""}));
  EXPECT_EQ(run(EXPTOOLS_MINIEXP, groups(1001)), (Outputs{1, "", too_deep}));
}

// 64 KiB, or the least a thread may have where that is more (128 KiB on
// AArch64).
TEST(LibraryStack, ThousandGroupsEndCleanlyOnA64KiBThread) {
  on_thread(std::max<std::size_t>(64 * 1024, static_cast<std::size_t>(PTHREAD_STACK_MIN)), thousand_groups_end_cleanly);
}
// The main thread's stack is the process's, under ulimit -s (8 MiB here).
TEST(LibraryStack, ThousandGroupsOnTheMainThread) { thousand_groups_held(); }
// A thread whose creator gave no size: the thread library's default, 8 MiB
// under ulimit -s 8192.
TEST(LibraryStack, ThousandGroupsOnAThreadOfUnknownSize) { on_thread(0, thousand_groups_held); }
TEST(LibraryStack, ThousandGroupsOnAThreadOf8MiB) { on_thread(8 * 1024 * 1024, thousand_groups_held); }

// Calls of all three programs, of every kind of outcome, on both outputs.
const std::vector<std::pair<int, std::string>> mixed_calls = {
    {EXPTOOLS_EXP, "1+2*3"},        {EXPTOOLS_EXP, "1+"},
    {EXPTOOLS_EXP, "7/0"},          {EXPTOOLS_EXP, groups(1000)},
    {EXPTOOLS_EXP, "(2*(3+4))x"},   {EXPTOOLS_MINIEXP, "\"1 + 2\""},
    {EXPTOOLS_MINIEXP, "1/0"},      {EXPTOOLS_MINIEXP, groups(1000)},
    {EXPTOOLS_MINIEXP, groups(20)}, {EXPTOOLS_STACKEXP, "2*3+4"},
    {EXPTOOLS_STACKEXP, "1/0"},     {EXPTOOLS_STACKEXP, "x"},
};

TEST(LibraryThreads, FourThreadsAtOnceGiveTheBytesOfOne) {
  std::vector<Outputs> expected;
  expected.reserve(mixed_calls.size());
  for (const auto& [program, line] : mixed_calls) expected.push_back(run(program, line));
  constexpr int rounds = 2000;
  int wrong[4] = {};
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < mixed_calls.size(); ++i) {
          // Each thread goes through the calls from another place.
          const std::size_t at = (i + static_cast<std::size_t>(t) * 3) % mixed_calls.size();
          if (!(run(mixed_calls[at].first, mixed_calls[at].second) == expected[at])) ++wrong[t];
        }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

// What the process has of its signals and standard descriptors.
struct ProcessState {
  sigset_t mask;
  struct sigaction actions[3];
  struct stat descriptors[2];
  int flags[2];
  bool operator==(const ProcessState& o) const {
    for (int i = 0; i < 3; ++i)
      if (actions[i].sa_handler != o.actions[i].sa_handler || actions[i].sa_flags != o.actions[i].sa_flags)
        return false;
    for (int i = 0; i < 2; ++i)
      if (descriptors[i].st_ino != o.descriptors[i].st_ino || descriptors[i].st_dev != o.descriptors[i].st_dev ||
          flags[i] != o.flags[i])
        return false;
    for (int s = 1; s < 32; ++s)
      if (sigismember(&mask, s) != sigismember(&o.mask, s)) return false;
    return true;
  }
};

ProcessState process_state() {
  ProcessState s{};
  pthread_sigmask(SIG_BLOCK, nullptr, &s.mask);
  const int signals[] = {SIGPIPE, SIGXFSZ, SIGINT};
  for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &s.actions[i]);
  for (int fd = 1; fd <= 2; ++fd) {
    fstat(fd, &s.descriptors[fd - 1]);
    s.flags[fd - 1] = fcntl(fd, F_GETFL);
  }
  return s;
}

long max_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A million calls, over files as standard output and standard error that
// must stay empty: the signals, the descriptors and the memory as before.
TEST(LibraryProcess, AMillionCallsLeaveTheProcessAsItWas) {
  char out_name[] = "/tmp/library_test_out_XXXXXX";
  char err_name[] = "/tmp/library_test_err_XXXXXX";
  const int out_file = mkstemp(out_name);
  const int err_file = mkstemp(err_name);
  ASSERT_GE(out_file, 0);
  ASSERT_GE(err_file, 0);
  unlink(out_name);
  unlink(err_name);
  std::fflush(stdout);
  const int saved_out = dup(1);
  const int saved_err = dup(2);
  dup2(out_file, 1);
  dup2(err_file, 2);
  const ProcessState before = process_state();
  for (const auto& [program, line] : mixed_calls) run(program, line);  // the memory's first use
  const long rss_before = max_rss_kib();
  constexpr int calls = 1'000'000;
  for (int i = 0; i < calls; ++i) {
    const auto& [program, line] = mixed_calls[static_cast<std::size_t>(i) % mixed_calls.size()];
    run(program, line);
  }
  const ProcessState after = process_state();
  const long rss_after = max_rss_kib();
  dup2(saved_out, 1);
  dup2(saved_err, 2);
  close(saved_out);
  close(saved_err);
  EXPECT_EQ(lseek(out_file, 0, SEEK_END), 0) << "a call wrote to standard output";
  EXPECT_EQ(lseek(err_file, 0, SEEK_END), 0) << "a call wrote to standard error";
  close(out_file);
  close(err_file);
  EXPECT_TRUE(before == after) << "the signals or the descriptors changed";
  // AddressSanitizer keeps freed blocks aside (its quarantine, 256 MiB),
  // so that the memory of a long line's layout grows there without a leak.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LE(rss_after - rss_before, 64) << "the memory grew from " << rss_before << " KiB to " << rss_after << " KiB";
#endif
  std::printf("%d calls: the most memory held, %ld KiB before, %ld KiB after\n", calls, rss_before, rss_after);
}

}  // namespace
