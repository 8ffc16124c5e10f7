# SPDX-License-Identifier: ISC
# bench/measure's zsh loop, as bench/loop.bash is bash's, with the zsh
# module's builtin weighed beside a module builtin that only sets a parameter
# (exptools/nop, the build's lib/zsh-bench/), called the same way. Prints the
# total microseconds of each kind, in the order EMPTY NOP BUILTIN ARITHMETIC
# PROGRAM. The program's calls are a tenth as many, since each costs zsh a
# process; its total is given as if it too had made 10,000 calls.
#
#   zsh -f bench/loop.zsh BUILD_DIR
zmodload zsh/datetime || exit 1
module_path=("$1/lib/zsh" "$1/lib/zsh-bench" $module_path)
zmodload exptools/exptools && zmodload exptools/nop || exit 1
program=$1/exp
float empty=0 nop=0 builtin=0 arithmetic=0 external=0 t0 t1 t2 t3 t4 t5
integer round i
for ((round = 0; round < 10; round++)); do
  t0=$EPOCHREALTIME
  for ((i = 0; i < 1000; i++)); do :; done
  t1=$EPOCHREALTIME
  for ((i = 0; i < 1000; i++)); do nop -v v "1+2*3"; done
  t2=$EPOCHREALTIME
  for ((i = 0; i < 1000; i++)); do exp -v v "1+2*3"; done
  t3=$EPOCHREALTIME
  for ((i = 0; i < 1000; i++)); do v=$((1+2*3)); done
  t4=$EPOCHREALTIME
  for ((i = 0; i < 100; i++)); do v=$("$program" "1+2*3"); done
  t5=$EPOCHREALTIME
  ((empty += t1 - t0, nop += t2 - t1, builtin += t3 - t2, arithmetic += t4 - t3, external += t5 - t4))
done
[ "$v" = 7 ] && exp -v w "1+2*3" && [ "$w" = 7 ] || exit 1
printf "%.0f %.0f %.0f %.0f %.0f\n" $((empty * 1e6)) $((nop * 1e6)) $((builtin * 1e6)) \
  $((arithmetic * 1e6)) $((external * 1e7))
