// SPDX-License-Identifier: ISC
// Runs a WebAssembly module of the programs in node, over the project's own
// shim of WASI's calls (src/wasi/shim.mjs), for the end-to-end runner:
//
//   node launcher.mjs MODULE ARGUMENTS
//
// ARGUMENTS is a file of the words the module is given, its name first, each
// ended by a NUL, as exec lays them out (launch.mjs has the rest).
import { readFileSync } from "node:fs";
import { run } from "../../src/wasi/shim.mjs";
import { launch } from "./launch.mjs";

await launch("node launcher.mjs MODULE ARGUMENTS", (module, words, options) =>
  run(readFileSync(module), words, options),
);
