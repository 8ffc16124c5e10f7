// SPDX-License-Identifier: ISC
// Runs a program through the JavaScript package's run(), for the end-to-end
// runner, as tests/wasm/launcher.mjs runs a module over the shim:
//
//   node launcher.mjs PACKAGE/PROGRAM ARGUMENTS
//
// PACKAGE is the package's folder (src/js/make.mjs writes it), PROGRAM the
// program's name, as the runner names the module's file; ARGUMENTS is the
// file of the words, the program's name first, each ended by a NUL.
import { basename, dirname, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launch } from "../wasm/launch.mjs";

await launch("node launcher.mjs PACKAGE/PROGRAM ARGUMENTS", async (program, words, options) => {
  const { run } = await import(pathToFileURL(resolve(dirname(program), "exptools.mjs")));
  return run(basename(program), words.slice(1), options);
});
