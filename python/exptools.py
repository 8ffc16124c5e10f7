# SPDX-License-Identifier: ISC
"""exp, stackexp and miniexp called in this process, over libexptools.

Each call runs one program once and gives the bytes that it writes to
standard output and standard error, and its exit status, exactly as the
program gives them:

    >>> import exptools
    >>> exptools.exp("1+2*3")
    (b'7', b'', 0)

The argument is the program's command line after its name (its arguments
joined by single blanks), as str or bytes, or a list of its arguments. A
str is encoded as the system encodes a program's arguments (as os.fsencode
does).
The calls are safe from any thread, and release the interpreter's lock while
they run. The library is libexptools.so.1, as the dynamic loader finds it,
or the file that the environment variable EXPTOOLS_LIBRARY names.
"""

import ctypes
import os
import sys
import threading

__all__ = ["exp", "stackexp", "miniexp", "run", "MINIEXP", "EXP", "STACKEXP"]

MINIEXP = 0
EXP = 1
STACKEXP = 2

_OK = 0
_BAD_ARGUMENT = -1
_NO_MEMORY = -2


class _Result(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("out_length", ctypes.c_size_t), ("err_length", ctypes.c_size_t)]


_library = ctypes.CDLL(os.environ.get("EXPTOOLS_LIBRARY") or "libexptools.so.1")
_run = _library.exptools_run
_run.restype = ctypes.c_int
_run.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p,
                 ctypes.c_size_t, ctypes.POINTER(_Result)]
_run_words = _library.exptools_run_words
_run_words.restype = ctypes.c_int
_run_words.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_char_p), ctypes.c_char_p,
                       ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(_Result)]

# Room for what nearly every call writes; a longer output is asked for again
# with room for all of it.
_ROOM = 512


_ENCODING = sys.getfilesystemencoding()


def _argument(text):
    data = text if isinstance(text, bytes) else text.encode(_ENCODING, "surrogateescape")
    if b"\0" in data:
        raise ValueError("a program's argument holds no NUL")
    return data


# Each thread's own buffers and result, taken again by every call of that
# thread: a call makes no object but its outputs' bytes.
class _Room(threading.local):
    def __init__(self):
        super().__init__()
        self.out = ctypes.create_string_buffer(_ROOM)
        self.err = ctypes.create_string_buffer(_ROOM)
        self.result = _Result()
        self.result_pointer = ctypes.byref(self.result)


_room = _Room()


def run(program, command_line):
    """Runs program (MINIEXP, EXP or STACKEXP) on command_line and returns
    (standard output, standard error, status), the outputs as bytes."""
    room = _room
    out, err, result = room.out, room.err, room.result
    out_size = err_size = _ROOM
    if isinstance(command_line, (str, bytes)):
        line = _argument(command_line)
        words = None
    else:
        words = [_argument(word) for word in command_line]
        vector = (ctypes.c_char_p * max(len(words), 1))(*words)
    while True:
        if words is None:
            returned = _run(program, line, out, out_size, err, err_size, room.result_pointer)
        else:
            returned = _run_words(program, len(words), vector, out, out_size, err, err_size, room.result_pointer)
        if returned == _BAD_ARGUMENT:
            raise ValueError("no such program: %r" % (program,))
        if returned == _NO_MEMORY:
            raise MemoryError("no memory to lay the command line out in")
        if result.out_length < out_size and result.err_length < err_size:
            return out.raw[:result.out_length], err.raw[:result.err_length], result.status
        # A longer output: once more, with buffers of this call's own.
        out_size = max(out_size, result.out_length + 1)
        err_size = max(err_size, result.err_length + 1)
        out = ctypes.create_string_buffer(out_size)
        err = ctypes.create_string_buffer(err_size)


def exp(command_line):
    """exp on command_line: (standard output, standard error, status)."""
    return run(EXP, command_line)


def stackexp(command_line):
    """stackexp on command_line: (standard output, standard error, status)."""
    return run(STACKEXP, command_line)


def miniexp(command_line):
    """miniexp on command_line: (standard output, standard error, status)."""
    return run(MINIEXP, command_line)
