// SPDX-License-Identifier: ISC
// Takes the README's picture of the page, in headless Chromium:
//
//   node tests/js/screenshot.mjs PAGE PNG
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "./chromium.mjs";

const [page, png] = process.argv.slice(2);
if (!page || !png) {
  process.stderr.write("usage: node screenshot.mjs PAGE PNG\n");
  process.exit(2);
}
chromium([`--screenshot=${resolve(png)}`, "--window-size=1000,560", "--hide-scrollbars", pathToFileURL(resolve(page)).href]);
