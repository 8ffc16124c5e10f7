// SPDX-License-Identifier: ISC
// The page in headless Chromium, in one launch, against the programs for
// this machine: each line typed into the box, every pane's standard output,
// standard error and exit status as the native program gives them for the
// same bytes (as UTF-8, as the page shows them). The lines are those of the
// rows of CASES that the box can hold (no argument or one, in no
// surroundings, UTF-8 with no NUL and no line end, which a text box drops),
// read through CASE_ROWS (case_rows, the case reader), and "1" followed by
// each character U+0001 to U+00FF but the line ends, which a text box drops
// (U+0080 and above go in as their two bytes of UTF-8). It also prints what
// a keystroke costs there, the box's input event with the three programs'
// runs and their panes, over a short line typed a character at a time.
//
//   node check_page.mjs PAGE PROGRAMS [CASE_ROWS CASES...]
//
// PROGRAMS is the folder of the native exp, stackexp and miniexp. Exits 1
// naming each pane that differs, with its row; 77 (skipped) without Chromium.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium, program as chromiumProgram } from "./chromium.mjs";

const [pagePath, programsPath, caseRows, ...tables] = process.argv.slice(2);
if (!pagePath || !programsPath || (caseRows && tables.length === 0)) {
  process.stderr.write("usage: node check_page.mjs PAGE PROGRAMS [CASE_ROWS CASES...]\n");
  process.exit(2);
}
if (spawnSync("sh", ["-c", `command -v ${chromiumProgram}`]).status !== 0) {
  console.log(`skipped: ${chromiumProgram}, which runs the page, is not installed (Debian: chromium)`);
  process.exit(77);
}

const programs = ["exp", "stackexp", "miniexp"];
const decoder = new TextDecoder();
const lines = [];
if (caseRows) {
  const read = spawnSync(caseRows, tables, { encoding: "utf8", maxBuffer: 1 << 28 });
  if (read.status !== 0) throw new Error(`${caseRows} failed: ${read.stderr}`);
  const strict = new TextDecoder("utf-8", { fatal: true });
  for (const row of read.stdout.split("\n").filter(Boolean).map((line) => JSON.parse(line))) {
    if (row.words.length > 1 || row.surroundings > 0) continue;
    const bytes = Buffer.from(row.words[0] ?? "", "hex");
    if (bytes.includes(0) || bytes.includes(10) || bytes.includes(13)) continue;
    try {
      lines.push({ at: row.at, line: strict.decode(bytes) });
    } catch {
      // Not UTF-8: no text that the box holds gives these bytes.
    }
  }
}
for (let code = 1; code < 256; ++code)
  if (code !== 10 && code !== 13) lines.push({ at: `1 U+${code.toString(16).padStart(4, "0")}`, line: "1" + String.fromCharCode(code) });

// What the native program gives for the line, as the page shows it.
function native(program, line) {
  const run = spawnSync(join(programsPath, program), line === "" ? [] : [line], { maxBuffer: 1 << 24 });
  if (run.error || run.status === null) throw new Error(`${program} on ${JSON.stringify(line)}: ${run.error ?? run.signal}`);
  return { stdout: decoder.decode(run.stdout), stderr: decoder.decode(run.stderr), status: String(run.status) };
}
const cases = lines.map(({ at, line }) => ({ at, line, ...Object.fromEntries(programs.map((p) => [p, native(p, line)])) }));

// A pane that showed another program's outputs must fail a row: each two
// programs differ on some of them.
for (const [i, a] of programs.entries())
  for (const b of programs.slice(i + 1))
    if (!cases.some((c) => JSON.stringify(c[a]) !== JSON.stringify(c[b])))
      throw new Error(`no line tells ${a}'s pane from ${b}'s`);

// Types each line, reads the panes, and writes what differs into the page,
// where --dump-dom finds it.
function check(cases, programs) {
  const box = document.getElementById("line");
  const type = (text) => {
    box.value = text;
    box.dispatchEvent(new Event("input"));
  };
  const failures = [];
  for (const c of cases) {
    type(c.line);
    for (const program of programs)
      for (const pane of ["stdout", "stderr", "status"]) {
        const got = document.querySelector(`#${program} .${pane}`).textContent;
        if (got !== c[program][pane]) failures.push({ at: c.at, line: c.line, program, pane, got, expected: c[program][pane] });
      }
  }
  const typed = "-(12+345)*6/7";
  const rounds = 200;
  const started = performance.now();
  for (let round = 0; round < rounds; ++round) for (let n = 1; n <= typed.length; ++n) type(typed.slice(0, n));
  const keystroke = (performance.now() - started) / (rounds * typed.length);
  const out = document.createElement("pre");
  out.id = "check-results";
  out.textContent = encodeURIComponent(JSON.stringify({ rows: cases.length, failures, keystroke }));
  document.body.append(out);
}

const folder = mkdtempSync(join(tmpdir(), "exptools-page-"));
try {
  const json = (value) => JSON.stringify(value).replaceAll("<", "\\u003c");
  const checking = `<script type="module">\n(${check})(${json(cases)}, ${json(programs)});\n</script>\n</body>`;
  const page = readFileSync(pagePath, "utf8");
  if (!page.includes("</body>")) throw new Error(`${pagePath} has no </body>`);
  const checked = join(folder, "index.html");
  writeFileSync(checked, page.replace("</body>", () => checking));
  const { stdout } = chromium(["--dump-dom", pathToFileURL(checked).href]);
  const found = /<pre id="check-results">([^<]*)<\/pre>/.exec(stdout);
  if (!found) {
    console.error(`the page wrote no results: did its script fail? ${chromiumProgram}'s DOM ends:\n${stdout.slice(-2000)}`);
    process.exit(1);
  }
  const { rows, failures, keystroke } = JSON.parse(decodeURIComponent(found[1]));
  for (const f of failures.slice(0, 40))
    console.error(`${f.at}: ${JSON.stringify(f.line.slice(0, 40))}: ${f.program}'s ${f.pane}: got ${JSON.stringify(f.got.slice(0, 80))}, expected ${JSON.stringify(f.expected.slice(0, 80))}`);
  if (failures.length > 40) console.error(`... and ${failures.length - 40} more`);
  console.log(`${rows} lines, each in the three panes: ${failures.length} differ`);
  console.log(`keystroke: ${(keystroke * 1000).toFixed(0)} us, the three programs on a line of up to ${"-(12+345)*6/7".length} characters`);
  process.exit(failures.length ? 1 : 0);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
