# SPDX-License-Identifier: ISC
# bench/measure's floor: a process that only makes the exit system call
# (x86-64 Linux: exit_group(0)), linked with -nostdlib -static.
	.globl _start
_start:
	mov $231, %eax
	xor %edi, %edi
	syscall
