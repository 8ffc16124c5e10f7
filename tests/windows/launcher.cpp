// SPDX-License-Identifier: ISC
// Starts a program with a command line read from a file, byte for byte, and
// ends with its exit status: how the end-to-end runner hands a Windows
// program the line a row wants. Wine builds a program's command line from the
// words it is given, quoting them as Windows would and reading them in the
// Unix locale, which bytes 128 to 255 do not survive (under wine/in-prefix's
// C locale 0xE9 becomes 'i' and 0x80 cuts the word short); CreateProcessA
// takes the line as it is.
//
//   launcher PROGRAM LINE_FILE
//
// PROGRAM is the program's file as Windows names it (Z:\...\exp.exe);
// LINE_FILE holds the whole command line, the program's name included, with
// no line end. The program inherits the launcher's standard handles, so it
// writes where the runner put the launcher's. A failure of the launcher's
// own is said on standard error, with status 125.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int fail(const char* what, const char* detail) {
  std::fprintf(stderr, "launcher: %s %s: Windows error %lu\n", what, detail, GetLastError());
  return 125;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: launcher PROGRAM LINE_FILE\n");
    return 125;
  }
  const HANDLE file = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail("cannot open", argv[2]);
  std::string line;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) line.append(block, got);
  CloseHandle(file);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(argv[1], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return fail("cannot start", argv[1]);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  if (!GetExitCodeProcess(process.hProcess, &status)) return fail("no exit status of", argv[1]);
  return static_cast<int>(status);
}
