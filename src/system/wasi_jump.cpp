// SPDX-License-Identifier: ISC
// The run-time that clang's lowering of setjmp and longjmp to WebAssembly's
// exception handling calls (-mllvm -wasm-enable-sjlj): common/jump.hpp's jump
// on this target, where clang has no __builtin_setjmp.
//
// A function that sets a jump target gets a table of its targets from malloc
// (5 entries, each an id and a label, the last one's id 0), notes a target
// in it with saveSetjmp, which gives the target's buffer a new id, and frees
// it when it returns. longjmp throws the buffer and the value; each function
// that the throw passes and that has a table asks testSetjmp whether the
// buffer's id is one of its own targets: the label to go on at, or 0, and
// the throw goes on (through __wasm_longjmp again).
//
// These programs set one target in one function, which no call of it nests
// in another: the tables come from a few of a fixed size, handed out and
// given back last first, as the functions return, and neither a table that
// would have to grow nor one more than there are traps.
#include <cstddef>
#include <cstdint>

namespace {

struct Target {
  std::uint32_t id;
  std::uint32_t label;
};

// The lowering asks for a table of 40 bytes, room for 4 targets and the end.
constexpr std::size_t table_entries = 5;
constexpr std::size_t most_tables = 4;
Target tables[most_tables][table_entries];
std::size_t tables_used = 0;

std::uint32_t last_id = 0;
std::uint32_t returned_size = 0;

// What longjmp throws: the buffer, and the value that setjmp returns there.
struct Thrown {
  void* buffer;
  int value;
} thrown;

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  if (size > sizeof tables[0] || tables_used == most_tables) __builtin_trap();
  return tables[tables_used++];
}

void free(void* table) {
  if (table == nullptr) return;
  if (table != tables[tables_used - 1]) __builtin_trap();
  --tables_used;
}

// The size of the table that saveSetjmp returned, which the lowering reads
// straight after.
std::uint32_t getTempRet0() { return returned_size; }
void setTempRet0(std::uint32_t size) { returned_size = size; }

Target* saveSetjmp(std::uint32_t* buffer, std::uint32_t label, Target* table, std::uint32_t size) {
  *buffer = ++last_id;
  std::uint32_t i = 0;
  while (i < size && table[i].id != 0) ++i;
  if (i == size) __builtin_trap();  // the table is full, and cannot grow
  table[i] = {last_id, label};
  table[i + 1].id = 0;
  returned_size = size;
  return table;
}

std::uint32_t testSetjmp(std::uint32_t id, const Target* table, std::uint32_t size) {
  for (std::uint32_t i = 0; i < size && table[i].id != 0; ++i)
    if (table[i].id == id) return table[i].label;
  return 0;
}

// Throws the buffer and the value with the lowering's tag for a jump (1),
// as C's longjmp does: a value of 0 returns 1 at the target.
[[noreturn]] void __wasm_longjmp(void* buffer, int value) {
  thrown = {buffer, value != 0 ? value : 1};
  __builtin_wasm_throw(1, &thrown);
}

}  // extern "C"
