/* SPDX-License-Identifier: ISC */
/* exptools: miniexp, exp and stackexp called inside any program, as a
 * function, with the bytes and the exit status that each program gives.
 *
 * A call runs one program once, on its command line, and gives what the
 * program writes to standard output and standard error into the caller's
 * buffers, and its exit status. It keeps no state outside the call, so any
 * thread may call at any time, several at once; it writes no descriptor,
 * never ends the process and leaves its signals alone. The nesting of groups
 * is bounded by the calling thread's own stack, as a program's is by its
 * process's: where the stack has no room for another group, the program says
 * so as it would ("Error: Too deep nesting.").
 *
 * A call takes memory only where miniexp's command line is longer than about
 * 500 bytes, or the words of any program more than 30, to lay it out as exec
 * lays out a program's arguments; where there is none, it returns
 * EXPTOOLS_NO_MEMORY. On a thread other than the main one, the first group
 * that a word opens has the thread library find the thread's stack
 * (pthread_getattr_np), which takes a little memory from the C library and
 * gives it back; where it cannot, no group is opened, and the program says
 * "Error: Too deep nesting." as under a stack limit it cannot read. */
#ifndef EXPTOOLS_H
#define EXPTOOLS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The program to run: a call's program is one of these. */
enum exptools_program { EXPTOOLS_MINIEXP = 0, EXPTOOLS_EXP = 1, EXPTOOLS_STACKEXP = 2 };

/* What a call returns. */
enum {
  EXPTOOLS_OK = 0,
  EXPTOOLS_BAD_ARGUMENT = -1, /* a null pointer where one may not be, an unknown program */
  EXPTOOLS_NO_MEMORY = -2     /* no memory to lay a long command line out in */
};

/* What a call gives besides its outputs' bytes. */
struct exptools_result {
  int status;        /* the program's exit status, 0 to 255 */
  size_t out_length; /* the bytes the program wrote to standard output, all of them */
  size_t err_length; /* and to standard error */
};

/* Runs program on line, the text behind the program's name on its command
 * line as the program gets it (its arguments joined by single blanks).
 * Standard output goes into out and standard error into err as snprintf
 * fills its buffer: at most SIZE - 1 bytes and a NUL behind them, or nothing
 * where SIZE is 0 (the pointer may then be null); result's lengths are the
 * full ones, so that a length not below its SIZE means the bytes were cut
 * short, and a call with room for them gives them all. Returns EXPTOOLS_OK,
 * with result filled in, or an error, with result's status 0, its lengths 0
 * and the buffers empty where they can be. */
int exptools_run(int program, const char *line, char *out, size_t out_size, char *err, size_t err_size,
                 struct exptools_result *result);

/* The same, for a caller that has the arguments as words: the count words
 * of words (words may be null where count is 0) are the arguments behind
 * the program's name, as argv[1] to argv[argc - 1] of a program's main. */
int exptools_run_words(int program, int count, const char *const *words, char *out, size_t out_size, char *err,
                       size_t err_size, struct exptools_result *result);

#ifdef __cplusplus
}
#endif

#endif
