// SPDX-License-Identifier: ISC
// What the launchers of the modules share (tests/wasm/launcher.mjs, over the
// shim, and tests/js/launcher.mjs, over the JavaScript package), for the
// end-to-end runner: the words from the file that the runner writes, each
// ended by a NUL, as exec lays them out (node would read words given to it
// as UTF-8, which bytes 128 to 255 do not survive); the module's standard
// output and standard error as this process's, byte for byte, where a write
// that fails here fails in the module with WASI's number of the same error
// (a full device, a reader that has gone); its exit status as this
// process's. A trap ends the launcher with 125 and says so on standard
// error.
import { readFileSync, writeSync } from "node:fs";
import { errors } from "../../src/wasi/shim.mjs";

// The words of the file, the module's name first, as bytes.
function wordsOf(path) {
  const laid = readFileSync(path);
  const words = [];
  for (let start = 0; start < laid.length; ) {
    const end = laid.indexOf(0, start);
    words.push(laid.subarray(start, end));
    start = end + 1;
  }
  return words;
}

// node's error, as its code names it (ENOSPC), as WASI's number (nospc).
function wasiError(error) {
  const name = typeof error.code === "string" ? error.code.replace(/^E/, "").toLowerCase() : "";
  return Object.hasOwn(errors, name) ? errors[name] : errors.io;
}

// Runs the module that MODULE names on the words of ARGUMENTS, the
// launcher's two words, through run(module, words, options), and ends.
export async function launch(usage, run) {
  const [modulePath, argumentsPath] = process.argv.slice(2);
  if (!modulePath || !argumentsPath) {
    writeSync(2, `usage: ${usage}\n`);
    process.exit(2);
  }
  const pause = new Int32Array(new SharedArrayBuffer(4));
  let result;
  try {
    result = await run(modulePath, wordsOf(argumentsPath), {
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
}
