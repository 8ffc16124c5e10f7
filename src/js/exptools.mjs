// SPDX-License-Identifier: ISC
// The three programs, exp, stackexp and miniexp, as WebAssembly modules, for
// node and for browsers, with no dependency:
//
//   import { run } from "exptools";
//   const { stdout, stderr, status } = run("exp", "2*(3+4)");
//   // stdout: the bytes "14", stderr: none, status: 0
//
// The line is what a program's command line holds after its name: a string,
// which goes in as UTF-8, or bytes (a Uint8Array). An array of them is the
// words of a command line as exec lays them out, one after another. Each call
// is an instance of its own, made and dropped in the call, over the modules
// compiled once, on the first call of each program. The modules are carried
// in modules.mjs as text (base64), so that node and every bundler load them
// as they load any module, with no file or fetch() of their own.
import * as wasi from "./shim.mjs";
import { modules } from "./modules.mjs";

export const programs = Object.freeze(Object.keys(modules));

const compiled = new Map();

function moduleOf(program) {
  let module = compiled.get(program);
  if (!module) {
    if (!Object.hasOwn(modules, program)) throw new TypeError(`exptools: no program "${program}", only ${programs.join(", ")}`);
    module = new WebAssembly.Module(Uint8Array.from(atob(modules[program]), (c) => c.charCodeAt(0)));
    compiled.set(program, module);
  }
  return module;
}

// Runs the program once on the line. options are the shim's (src/wasi's
// shim.mjs): write(fd, bytes) takes the outputs' bytes as they come, sleep(ms)
// waits where an output asks for it. Returns { stdout, stderr, status }: each
// output's bytes, a Uint8Array, and the exit status, as the program for Linux
// gives them.
export function run(program, line, options = {}) {
  const words = Array.isArray(line) ? line : [line];
  return wasi.run(moduleOf(program), [program, ...words], options);
}
