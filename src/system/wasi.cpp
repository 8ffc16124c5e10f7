// SPDX-License-Identifier: ISC
// The system boundary for WebAssembly, over five calls of WASI (its first
// snapshot) and no C library: the process entry, the arguments, the writes,
// the wait for a full output, and the exit. A host that runs the module
// gives these five and needs to give nothing else. What is worked out
// without calling WASI (the error numbers) is in wasi_errors.hpp; the run-time
// of the jump, in wasi_jump.cpp.
//
// The link (src/system/CMakeLists.txt) puts the stack first in the memory,
// below the data, so that a stack that overflows runs below address 0 and
// traps, where above the data it would overwrite it silently.
#include <cstddef>
#include <cstdint>

#include "system/system.hpp"
#include "wasi_errors.hpp"

namespace {

namespace call {

#define EXPTOOLS_WASI_CALL(name) [[clang::import_module("wasi_snapshot_preview1"), clang::import_name(#name)]]

extern "C" {
EXPTOOLS_WASI_CALL(args_sizes_get) std::uint32_t args_sizes_get(std::uint32_t* count, std::uint32_t* size);
EXPTOOLS_WASI_CALL(args_get) std::uint32_t args_get(char** arguments, char* bytes);
EXPTOOLS_WASI_CALL(fd_write)
std::uint32_t fd_write(std::int32_t fd, const sys::Piece* pieces, std::uint32_t count, std::uint32_t* written);
EXPTOOLS_WASI_CALL(poll_oneoff)
std::uint32_t poll_oneoff(const void* subscriptions, void* events, std::uint32_t count, std::uint32_t* happened);
[[noreturn]] EXPTOOLS_WASI_CALL(proc_exit) void proc_exit(std::uint32_t status);
}

#undef EXPTOOLS_WASI_CALL

}  // namespace call

// A piece of a write is WASI's ciovec as it stands: the address, then the
// size, each 32 bits.
static_assert(sizeof(sys::Piece) == 8 && offsetof(sys::Piece, size) == 4);

// WASI's subscription to an event of poll_oneoff: a clock's timeout (relative
// to now, on the monotonic clock) or room in a descriptor to write.
struct Clock {
  std::uint32_t id;  // 1: monotonic
  std::uint64_t timeout_ns;
  std::uint64_t precision_ns;
  std::uint16_t flags;  // 0: relative to now
};
struct Writable {
  std::uint32_t fd;
};
struct Subscription {
  std::uint64_t userdata = 0;
  std::uint8_t type = 0;  // 0: a clock; 2: room to write
  union {
    Clock clock;
    Writable writable;
  };
};
static_assert(sizeof(Subscription) == 48 && offsetof(Subscription, clock.timeout_ns) == 24);

// What happened, which the wait does not read: a descriptor's failure shows
// in the write that follows.
struct Event {
  std::uint64_t userdata;
  std::uint16_t error;
  std::uint8_t type;
  std::uint64_t bytes;
  std::uint16_t flags;
};
static_assert(sizeof(Event) == 32);

// Waits for the one subscription: 0, or minus Linux's error number.
int poll_one(const Subscription& subscription) {
  Event event{};
  std::uint32_t happened = 0;
  const std::uint32_t error = call::poll_oneoff(&subscription, &event, 1, &happened);
  return error == 0 ? 0 : -sys::wasi::linux_error(error);
}

}  // namespace

// Where the link put the data, behind the stack: the stack's top.
extern "C" char __global_base;

// The program's main, as clang names main(int, char**) for WebAssembly.
extern "C" int __main_argc_argv(int argc, char** argv);

// The process entry, which the module exports: the arguments, laid out as
// exec lays them out (the pointers, a null, then the bytes), in memory grown
// for them at the end of the module's, then main, and its status as the exit.
extern "C" [[noreturn, clang::export_name("_start")]] void _start() {
  std::uint32_t count = 0;
  std::uint32_t size = 0;
  if (call::args_sizes_get(&count, &size) != 0) __builtin_trap();
  constexpr std::size_t page = 65536;
  const std::size_t needed = (count + 1) * sizeof(char*) + size;
  const std::size_t start = __builtin_wasm_memory_size(0) * page;
  if (__builtin_wasm_memory_grow(0, (needed + page - 1) / page) == SIZE_MAX) __builtin_trap();
  char** const arguments = reinterpret_cast<char**>(start);
  char* const bytes = reinterpret_cast<char*>(arguments + count + 1);
  if (call::args_get(arguments, bytes) != 0) __builtin_trap();
  arguments[count] = nullptr;
  call::proc_exit(static_cast<std::uint32_t>(__main_argc_argv(static_cast<int>(count), arguments)));
}

namespace sys {

std::intptr_t write(int fd, const Piece* pieces, int count) {
  std::uint32_t written = 0;
  const std::uint32_t error = call::fd_write(fd, pieces, static_cast<std::uint32_t>(count), &written);
  return wasi::write_result(error, written);
}

int wait_writable(int fd, int delay_ms) {
  // First the delay alone, whatever the descriptor says, then room in it.
  if (delay_ms > 0) {
    Subscription delay{.type = 0, .clock = {1, static_cast<std::uint64_t>(delay_ms) * 1'000'000U, 0, 0}};
    if (const int waited = poll_one(delay); waited < 0) return waited;
  }
  Subscription room{.type = 2, .writable = {static_cast<std::uint32_t>(fd)}};
  return poll_one(room);
}

// WASI has no signals: a failing write returns its error.
void ignore_write_signals() {}

// The stack takes the memory below the data, down to address 0; its size is
// the link's (-z stack-size).
StackBounds stack_bounds() {
  const auto top = reinterpret_cast<std::uintptr_t>(&__global_base);
  return {top, top};
}

}  // namespace sys
