// SPDX-License-Identifier: ISC
// What a call costs a node program: run() of the JavaScript package beside
// execFileSync of the native program, on the same line, paired in each
// round, for bench/measure:
//
//   node bench/js_calls.mjs PACKAGE PROGRAMS ROUNDS
//
// PACKAGE is the package's folder (src/js/make.mjs), PROGRAMS the folder of
// the native exp, stackexp and miniexp. Prints a line for each program: its
// name and the median microseconds of a call through run() and through
// execFileSync, over ROUNDS rounds after as many again to warm up.
import { execFileSync } from "node:child_process";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [packagePath, programsPath, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText);
if (!packagePath || !programsPath || !(rounds > 0)) {
  process.stderr.write("usage: node bench/js_calls.mjs PACKAGE PROGRAMS ROUNDS\n");
  process.exit(2);
}
const { run } = await import(pathToFileURL(resolve(packagePath, "exptools.mjs")));
const line = "1+2*3";
const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
const microseconds = (from) => Number(process.hrtime.bigint() - from) / 1000;

for (const program of ["exp", "stackexp", "miniexp"]) {
  const native = join(programsPath, program);
  const inModule = [];
  const inProcess = [];
  for (let round = -rounds; round < rounds; ++round) {
    let from = process.hrtime.bigint();
    const called = run(program, line);
    const called_us = microseconds(from);
    from = process.hrtime.bigint();
    const started = execFileSync(native, [line]);
    const started_us = microseconds(from);
    if (new TextDecoder().decode(called.stdout) !== "7" || started.toString() !== "7")
      throw new Error(`${program} ${line} is not 7`);
    if (round >= 0) {
      inModule.push(called_us);
      inProcess.push(started_us);
    }
  }
  console.log(`${program} ${median(inModule).toFixed(1)} ${median(inProcess).toFixed(1)}`);
}
