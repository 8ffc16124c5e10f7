// SPDX-License-Identifier: ISC
// zsh's heap hooks (src/zsh/heap.cpp), with this test as zsh: zsh's signal
// queue is stood in for, and the C library's heap watched, as the link wraps
// malloc, realloc and free. zsh runs a trap inside its signal handler unless
// its signals are queued, and the trap's code takes memory too: a signal that
// comes while a hook is in the heap must wait in the queue, and its trap run
// once the hook has left the heap.
#include <signal.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "shell/shell_boundary.hpp"
#include "zsh/zsh_api.hpp"

namespace {

bool watching = false;  // a signal comes at every entry of the heap
bool in_heap = false;
int traps_run = 0;
int traps_run_in_heap = 0;

// A signal comes: zsh queues it where its signals are queued, and otherwise
// runs its trap at once, in its handler.
void signal_comes() {
  if (queueing_enabled == 0) {
    zhandler(SIGUSR1);
    return;
  }
  queue_rear = (queue_rear + 1) % MAX_QUEUE_SIZE;
  signal_queue[queue_rear] = SIGUSR1;
}

// Runs the heap's call as the watched heap: a signal comes as it is entered.
template <typename Call>
auto entered(const Call& call) {
  in_heap = true;
  if (watching) signal_comes();
  auto result = call();
  in_heap = false;
  return result;
}

// A hook's call, on a block of the test's own where it takes one; it returns
// the block left to give back.
struct Hook {
  std::string name;
  bool takes_block;
  void* (*call)(void* block);
};

const Hook hooks[] = {
    {"shell_allocate", false, [](void*) { return exptools_shell::shell_allocate(16); }},
    {"shell_reallocate", true, [](void* block) { return exptools_shell::shell_reallocate(block, 4096); }},
    {"shell_free", true,
     [](void* block) -> void* {
       exptools_shell::shell_free(block);
       return nullptr;
     }},
};

// Calls the hook with the heap watched, and the test's own blocks taken and
// given back unwatched.
void watched(const Hook& hook) {
  traps_run = traps_run_in_heap = 0;
  void* const block = hook.takes_block ? std::malloc(16) : nullptr;
  watching = true;
  void* const left = hook.call(block);
  watching = false;
  std::free(left);
}

TEST(ZshHeap, ASignalThatComesInTheHeapIsQueuedAndItsTrapRunsAfter) {
  for (const Hook& hook : hooks) {
    SCOPED_TRACE(hook.name);
    watched(hook);
    EXPECT_EQ(traps_run_in_heap, 0) << "a trap ran inside the heap";
    EXPECT_EQ(traps_run, 1) << "the trap of the signal queued meanwhile";
    EXPECT_EQ(queueing_enabled, 0) << "zsh's signals left queued";
  }
}

TEST(ZshHeap, WhereZshQueuesItsSignalsAlreadyTheyStayQueued) {
  for (const Hook& hook : hooks) {
    SCOPED_TRACE(hook.name);
    // zsh's queue_signals() and unqueue_signals(), written without the
    // increment of a volatile, which C++20 deprecates
    queueing_enabled = queueing_enabled + 1;
    watched(hook);
    EXPECT_EQ(traps_run, 0) << "the queued trap ran before zsh unqueued its signals";
    EXPECT_EQ(queueing_enabled, 1);
    queueing_enabled = queueing_enabled - 1;
    run_queued_signals();
    EXPECT_EQ(traps_run, 1);
  }
}

}  // namespace

// zsh's signal queue and handler, as signals.h's macros use them.
extern "C" {
volatile int queueing_enabled = 0;
volatile int queue_front = 0;
volatile int queue_rear = 0;
int signal_queue[MAX_QUEUE_SIZE];
sigset_t signal_mask_queue[MAX_QUEUE_SIZE];

sigset_t signal_setmask(sigset_t set) { return set; }

void zhandler(int) {
  ++traps_run;
  if (in_heap) ++traps_run_in_heap;
}

// The C library's heap, as the hooks call it: the link sends their calls
// here (--wrap), and these hand them on.
void* __real_malloc(std::size_t size);                // NOLINT(bugprone-reserved-identifier)
void* __real_realloc(void* block, std::size_t size);  // NOLINT(bugprone-reserved-identifier)
void __real_free(void* block);                        // NOLINT(bugprone-reserved-identifier)

void* __wrap_malloc(std::size_t size) {  // NOLINT(bugprone-reserved-identifier)
  return entered([size] { return __real_malloc(size); });
}
void* __wrap_realloc(void* block, std::size_t size) {  // NOLINT(bugprone-reserved-identifier)
  return entered([block, size] { return __real_realloc(block, size); });
}
void __wrap_free(void* block) {  // NOLINT(bugprone-reserved-identifier)
  entered([block] {
    __real_free(block);
    return 0;
  });
}
}
