// SPDX-License-Identifier: ISC
// Paired wall times of whole processes, from the spawn to the end of the wait.
//
//   spawn ROUNDS COMMAND [ARGUMENT...] [-- COMMAND [ARGUMENT...]]...
//
// Each round runs every command once, in an order that turns from round to
// round, so that what the machine is doing at the moment weighs on all of
// them alike. Standard output and standard error go to /dev/null. Prints one
// line for each command: the median and the mean of its times, in
// microseconds.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ROUNDS COMMAND [ARGUMENT...] [-- COMMAND [ARGUMENT...]]...\n", argv[0]);
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  std::vector<std::vector<char*>> commands(1);
  for (int i = 2; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--") {
      commands.back().push_back(nullptr);
      commands.emplace_back();
    } else {
      commands.back().push_back(argv[i]);
    }
  }
  commands.back().push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::vector<double>> times(commands.size());
  const int warmup = rounds / 10;
  for (int round = 0; round < warmup + rounds; ++round) {
    for (std::size_t k = 0; k < commands.size(); ++k) {
      const std::size_t c = (k + static_cast<std::size_t>(round)) % commands.size();
      const auto start = std::chrono::steady_clock::now();
      pid_t child;
      if (posix_spawn(&child, commands[c][0], &actions, nullptr, commands[c].data(), environ) != 0) {
        std::perror(commands[c][0]);
        return 1;
      }
      int status;
      waitpid(child, &status, 0);
      const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
      if (round >= warmup) times[c].push_back(took.count());
    }
  }
  for (std::vector<double>& t : times) {
    std::sort(t.begin(), t.end());
    std::printf("%.1f\t%.1f\n", t[t.size() / 2],
                std::accumulate(t.begin(), t.end(), 0.0) / static_cast<double>(t.size()));
  }
  return 0;
}
