// SPDX-License-Identifier: ISC
// Starts a program with a command line read from a file, byte for byte, and
// ends with its exit status: how the end-to-end runner hands a Windows
// program the line a row wants. Wine builds a program's command line from the
// words it is given, quoting them as Windows would and reading them in the
// Unix locale, which bytes 128 to 255 do not survive (under wine/in-prefix's
// C locale 0xE9 becomes 'i' and 0x80 cuts the word short); CreateProcessA
// takes the line as it is.
//
//   launcher [--nowait] PROGRAM LINE_FILE
//
// PROGRAM is the program's file as Windows names it (Z:\...\exp.exe);
// LINE_FILE holds the whole command line, the program's name included, with
// no line end. The program inherits the launcher's standard handles, so it
// writes where the runner put the launcher's. A failure of the launcher's
// own is said on standard error, with status 125.
//
// With --nowait the program's standard output is instead a pipe of the
// launcher's own in PIPE_NOWAIT mode, as a parent may hand one: a write that
// finds it full returns at once having written less, even nothing. The pipe
// takes pipe_buffer bytes and is full when the program starts; the launcher
// reads it only read_late_ms later, or once the program has ended, and then
// passes on what the program wrote, to its end, to its own standard output.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD pipe_buffer = 4096;
constexpr DWORD read_late_ms = 300;

int fail(const char* what, const char* detail) {
  std::fprintf(stderr, "launcher: %s %s: Windows error %lu\n", what, detail, GetLastError());
  return 125;
}

// Writes all of the bytes to the handle, which waits: whether it could.
bool write_all(HANDLE handle, const char* data, DWORD size) {
  for (DWORD written = 0; size > 0; data += written, size -= written)
    if (!WriteFile(handle, data, size, &written, nullptr) || written == 0) return false;
  return true;
}

// The pipe of --nowait: its write end, inheritable, in PIPE_NOWAIT mode and
// full, and its read end, the launcher's alone, which waits. filled is what
// the launcher put in to fill it.
struct NowaitPipe {
  HANDLE write_end = INVALID_HANDLE_VALUE;
  HANDLE read_end = INVALID_HANDLE_VALUE;
  DWORD filled = 0;
};

// Makes the pipe: "" where it could, else what failed.
const char* make_nowait_pipe(NowaitPipe& pipe, const char* name) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  pipe.write_end = CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                    PIPE_TYPE_BYTE | PIPE_NOWAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, pipe_buffer,
                                    pipe_buffer, 0, &inherited);
  if (pipe.write_end == INVALID_HANDLE_VALUE) return "cannot make the pipe";
  pipe.read_end = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (pipe.read_end == INVALID_HANDLE_VALUE) return "cannot open the pipe";
  // Filled with a block, then byte by byte, so that no room is left however
  // the pipe counts it (Wine's takes nothing of a block that does not fit).
  const char block[pipe_buffer] = {};
  for (DWORD size = sizeof block; size > 0;) {
    DWORD written = 0;
    if (!WriteFile(pipe.write_end, block, size, &written, nullptr)) return "cannot fill the pipe";
    pipe.filled += written;
    if (written == 0) size = size > 1 ? 1 : 0;
    if (pipe.filled > 16 * pipe_buffer) return "never filled the pipe";
  }
  return "";
}

// Reads the pipe to its end, once every write end is closed, and passes on
// what follows the filler.
bool pass_on(NowaitPipe& pipe) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD skip = pipe.filled;
  char block[pipe_buffer];
  DWORD got = 0;
  while (ReadFile(pipe.read_end, block, sizeof block, &got, nullptr)) {
    const DWORD skipped = got < skip ? got : skip;
    skip -= skipped;
    if (!write_all(out, block + skipped, got - skipped)) return false;
  }
  return GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_PIPE_NOT_CONNECTED;
}

}  // namespace

int main(int argc, char** argv) {
  const bool nowait = argc > 1 && std::strcmp(argv[1], "--nowait") == 0;
  if (argc != 3 + nowait) {
    std::fprintf(stderr, "usage: launcher [--nowait] PROGRAM LINE_FILE\n");
    return 125;
  }
  const char* program = argv[1 + nowait];
  const char* line_file = argv[2 + nowait];
  const HANDLE file = CreateFileA(line_file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail("cannot open", line_file);
  std::string line;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) line.append(block, got);
  CloseHandle(file);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  NowaitPipe pipe;
  char pipe_name[64];
  std::snprintf(pipe_name, sizeof pipe_name, "\\\\.\\pipe\\exptools-launcher-%lu", GetCurrentProcessId());
  if (nowait) {
    if (const char* failed = make_nowait_pipe(pipe, pipe_name); *failed != '\0') return fail(failed, pipe_name);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = pipe.write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return fail("cannot start", program);
  if (nowait) {
    CloseHandle(pipe.write_end);  // the program's is then the one left: the pipe ends with it
    WaitForSingleObject(process.hProcess, read_late_ms);
    if (!pass_on(pipe)) return fail("cannot pass on the output of", program);
    CloseHandle(pipe.read_end);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  if (!GetExitCodeProcess(process.hProcess, &status)) return fail("no exit status of", program);
  return static_cast<int>(status);
}
