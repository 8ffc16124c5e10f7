# SPDX-License-Identifier: ISC
# The Python module's side of lib_runner --python: reads calls on standard
# input and answers each on standard output, until the input ends. A call is
# the program's number, the count of words and each word, each number a
# 4-byte little-endian one and each word its length and bytes; the answer is
# the status, then standard output and standard error, each its length and
# bytes. A word list of one word and the program's number plus 3 asks for
# the line form.
import struct
import sys

import exptools

read = sys.stdin.buffer.read
write = sys.stdout.buffer.write


def number():
    data = read(4)
    return None if len(data) < 4 else struct.unpack("<i", data)[0]


while (program := number()) is not None:
    words = [read(number()) for _ in range(number())]
    if program >= 3:
        out, err, status = exptools.run(program - 3, words[0])
    else:
        out, err, status = exptools.run(program, words)
    write(struct.pack("<i", status) + struct.pack("<i", len(out)) + out + struct.pack("<i", len(err)) + err)
    sys.stdout.buffer.flush()
