// SPDX-License-Identifier: ISC
// Runs a WebAssembly module of the programs in node, over the project's own
// shim of WASI's calls (src/wasi/shim.mjs), for the end-to-end runner:
//
//   node launcher.mjs MODULE ARGUMENTS
//
// ARGUMENTS is a file of the words the module is given, its name first, each
// ended by a NUL, as exec lays them out: node would read words given to it
// as UTF-8, which bytes 128 to 255 do not survive. The module's standard
// output and standard error are this process's, byte for byte, and a write
// that fails here fails in the module with WASI's number of the same error
// (a full device, a reader that has gone); its exit status is this
// process's. A trap ends the launcher with 125 and says so on standard
// error.
import { readFileSync, writeSync } from "node:fs";
import { errors, run } from "../../src/wasi/shim.mjs";

const [modulePath, argumentsPath] = process.argv.slice(2);
if (!modulePath || !argumentsPath) {
  writeSync(2, "usage: node launcher.mjs MODULE ARGUMENTS\n");
  process.exit(2);
}

const laid = readFileSync(argumentsPath);
const words = [];
for (let start = 0; start < laid.length; ) {
  const end = laid.indexOf(0, start);
  words.push(laid.subarray(start, end));
  start = end + 1;
}

// node's error, as its code names it (ENOSPC), as WASI's number (nospc).
function wasiError(error) {
  const name = typeof error.code === "string" ? error.code.replace(/^E/, "").toLowerCase() : "";
  return Object.hasOwn(errors, name) ? errors[name] : errors.io;
}

const pause = new Int32Array(new SharedArrayBuffer(4));
let result;
try {
  result = run(readFileSync(modulePath), words, {
    write(fd, bytes) {
      try {
        return writeSync(fd, bytes);
      } catch (error) {
        return -wasiError(error);
      }
    },
    sleep(ms) {
      Atomics.wait(pause, 0, 0, ms);
    },
  });
} catch (error) {
  writeSync(2, `launcher: ${modulePath}: ${error}\n`);
  process.exit(125);
}
process.exit(result.status);
