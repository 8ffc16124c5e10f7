// SPDX-License-Identifier: ISC
// The JavaScript package's run() in one node process, under node's own test
// runner (node --test), over the package that src/js/make.mjs made in the
// folder EXPTOOLS_JS_PACKAGE names: every row of the end-to-end tables
// (EXPTOOLS_E2E, read by the case reader through EXPTOOLS_CASE_ROWS,
// case_rows) that sets no surroundings, all in the one process, as the
// tables also run through it a row a process with their surroundings
// (tests/js/launcher.mjs); and what only one process shows: many calls, each
// as clean as the first, and the line's forms.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { join, resolve } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

const { run, programs } = await import(
  pathToFileURL(resolve(process.env.EXPTOOLS_JS_PACKAGE ?? "package", "exptools.mjs"))
);
const text = (bytes) => new TextDecoder().decode(bytes);
const bytes = (string) => new TextEncoder().encode(string);

// Each row of PROGRAM's table in no surroundings: its words, each cut at a
// NUL as exec cuts it, in one call, against the row's status and outputs.
for (const program of programs) {
  test(`${program}'s rows in no surroundings, in one process`, (t) => {
    const { EXPTOOLS_CASE_ROWS: caseRows, EXPTOOLS_E2E: tables } = process.env;
    if (!caseRows || !tables) return t.skip("EXPTOOLS_CASE_ROWS and EXPTOOLS_E2E name no case_rows and no tables");
    const read = spawnSync(caseRows, [join(tables, `${program}.cases`)], { encoding: "utf8", maxBuffer: 1 << 28 });
    assert.equal(read.status, 0, read.stderr);
    const rows = read.stdout.split("\n").filter(Boolean).map((line) => JSON.parse(line));
    const failures = [];
    let ran = 0;
    for (const row of rows.filter((r) => r.surroundings === 0)) {
      const words = row.words.map((word) => {
        const bytes = Buffer.from(word, "hex");
        const nul = bytes.indexOf(0);
        return nul < 0 ? bytes : bytes.subarray(0, nul);
      });
      const got = run(program, words);
      ran += 1;
      const expected = { status: row.status, stdout: row.stdout, stderr: row.stderr };
      const shown = { status: String(got.status), stdout: Buffer.from(got.stdout).toString("hex"), stderr: Buffer.from(got.stderr).toString("hex") };
      for (const what of ["status", "stdout", "stderr"])
        if (shown[what] !== expected[what]) failures.push(`${row.at}: ${what}: got ${shown[what]}, expected ${expected[what]}`);
    }
    assert.ok(ran > 50, `only ${ran} rows of ${program}'s table set no surroundings`);
    assert.deepEqual(failures, []);
  });
}

test("the three programs, each by its name", () => {
  assert.deepEqual(programs, ["exp", "stackexp", "miniexp"]);
  assert.throws(() => run("expr", "1"), { name: "TypeError", message: /no program "expr", only exp, stackexp, miniexp/ });
});

// node's own WASI ended the process after about 1,000 instances; a run that
// left anything behind (memory, an output) would show in a later one.
test("10,000 calls in one process, the last as the first", () => {
  const failed = Object.fromEntries(programs.map((program) => [program, run(program, "7/0")]));
  assert.deepEqual(failed.exp.status, 200);
  assert.deepEqual(text(failed.miniexp.stderr), "Divide error\r\n");
  for (let i = 0; i < 10000; ++i) {
    const program = programs[i % 3];
    if (i % 7 === 0) {
      assert.deepEqual(run(program, "7/0"), failed[program], `call ${i}, ${program} 7/0`);
      continue;
    }
    const { stdout, stderr, status } = run(program, `${i}*3-(${i}+1)`);
    assert.deepEqual([text(stdout), text(stderr), status], [String(2 * i - 1), "", 0], `call ${i}, ${program}`);
  }
});

test("a string goes in as UTF-8, bytes as they are", () => {
  for (const program of programs) {
    assert.deepEqual(run(program, "1\u00e9"), run(program, bytes("1\u00e9")), program);
    assert.deepEqual(run(program, "1\u00e9"), run(program, Uint8Array.of(0x31, 0xc3, 0xa9)), program);
  }
  // The rest of the line, as exp reports it, is the line's own bytes.
  const reported = bytes("1Syntax error at \u00e9.");
  assert.deepEqual(run("exp", "1\u00e9").stdout.subarray(0, reported.length), reported);
  assert.deepEqual(run("exp", Uint8Array.of(0x31, 0xe9)).stdout.subarray(0, 18), Uint8Array.of(...bytes("1Syntax error at "), 0xe9));
});

test("an array is the words of a command line", () => {
  assert.deepEqual(text(run("exp", ["7+1", "2"]).stdout), "8");
  assert.deepEqual(text(run("miniexp", ["1", "+2"]).stdout), text(run("miniexp", "1 +2").stdout));
  assert.deepEqual(run("stackexp", []), run("stackexp", [""]));
});

test("write takes the outputs where it is given", () => {
  const taken = [];
  const result = run("exp", "1+", { write: (fd, piece) => taken.push([fd, text(piece)]) && piece.length });
  assert.deepEqual([result.stdout.length, result.stderr.length, result.status], [0, 0, 1]);
  assert.match(taken.map(([, piece]) => piece).join(""), /^Syntax error at end of input\.\r\nUsage:\r\n/);
  assert.ok(taken.every(([fd]) => fd === 1));
});
