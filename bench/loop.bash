# SPDX-License-Identifier: ISC
# bench/measure's bash loop: one bash process runs ten rounds, each of 1,000
# calls of every kind in turn, so that every kind makes 10,000 calls in the
# same shell, and prints the total microseconds of each kind, in the order
# EMPTY BUILTIN ARITHMETIC PROGRAM: the empty loop (the loop's own cost), the
# builtin with -v, bash's own arithmetic, and the program in a command
# substitution. Exits 1 where the builtin cannot be loaded or a value is
# wrong.
#
#   bash --norc --noprofile bench/loop.bash BUILD_DIR
enable -f "$1/lib/bash/exp" exp || exit 1
program=$1/exp empty=0 builtin=0 arithmetic=0 external=0
for ((round = 0; round < 10; round++)); do
  t0=${EPOCHREALTIME/./}
  for ((i = 0; i < 1000; i++)); do :; done
  t1=${EPOCHREALTIME/./}
  for ((i = 0; i < 1000; i++)); do exp -v v "1+2*3"; done
  t2=${EPOCHREALTIME/./}
  for ((i = 0; i < 1000; i++)); do v=$((1+2*3)); done
  t3=${EPOCHREALTIME/./}
  for ((i = 0; i < 1000; i++)); do v=$("$program" "1+2*3"); done
  t4=${EPOCHREALTIME/./}
  ((empty += t1 - t0, builtin += t2 - t1, arithmetic += t3 - t2, external += t4 - t3))
done
[ "$v" = 7 ] && exp -v w "1+2*3" && [ "$w" = 7 ] || exit 1
echo "$empty $builtin $arithmetic $external"
