// SPDX-License-Identifier: ISC
// Runs Debian's headless Chromium once on a page: a new empty profile, none
// of its own traffic (updates, sync, QUIC), and as root without its sandbox,
// which it refuses to run as root with.
//
//   import { chromium } from "./chromium.mjs";
//   const { stdout } = chromium(["--dump-dom", pageUrl]);
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const program = process.env.EXPTOOLS_CHROMIUM ?? "chromium";

export function chromium(args, { timeout = 120000 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "exptools-chromium-"));
  try {
    const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0) flags.push("--no-sandbox");
    const run = spawnSync(program, [...flags, ...args], { encoding: "utf8", timeout, maxBuffer: 1 << 28 });
    if (run.error) throw new Error(`${program}: ${run.error.message}`);
    if (run.status !== 0) throw new Error(`${program} ended with status ${run.status}: ${run.stderr}`);
    return run;
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}
