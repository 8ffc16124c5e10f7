// SPDX-License-Identifier: ISC
// Makes the JavaScript package and the page from a release build of the
// modules for WebAssembly (cmake/wasm32-wasi.cmake):
//
//   node src/js/make.mjs BUILD VERSION OUT
//
// writes OUT/package/, the folder that `npm pack` packs (package.json of
// VERSION, exptools.mjs, src/wasi's shim.mjs, modules.mjs with BUILD's
// exp.wasm, stackexp.wasm and miniexp.wasm as base64, README.md and
// LICENSE), and OUT/index.html, the page (page.html) with all of that inline
// in one script, so that it works from a file, where a browser fetches
// nothing, as from any host. The same modules give the same bytes.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [build, version, out] = process.argv.slice(2);
if (!build || !version || !out) {
  process.stderr.write("usage: node make.mjs BUILD VERSION OUT\n");
  process.exit(2);
}
const here = new URL(".", import.meta.url).pathname;
const source = join(here, "../..");
const text = (path) => readFileSync(join(source, path), "utf8");

const names = ["exp", "stackexp", "miniexp"];
const modules =
  "// SPDX-License-Identifier: ISC\n// The programs' modules, made by make.mjs from a release build.\nexport const modules = {\n" +
  names.map((name) => `  ${name}: "${readFileSync(join(build, `${name}.wasm`)).toString("base64")}",\n`).join("") +
  "};\n";

const packageFolder = join(out, "package");
mkdirSync(packageFolder, { recursive: true });
writeFileSync(join(packageFolder, "package.json"), text("src/js/package.json").replace("@VERSION@", version));
writeFileSync(join(packageFolder, "exptools.mjs"), text("src/js/exptools.mjs"));
writeFileSync(join(packageFolder, "shim.mjs"), text("src/wasi/shim.mjs"));
writeFileSync(join(packageFolder, "modules.mjs"), modules);
writeFileSync(join(packageFolder, "README.md"), text("src/js/README.md"));
writeFileSync(join(packageFolder, "LICENSE"), text("LICENSE"));

// The page's one script: each module's code in a function of its own, its
// imports dropped and its exports returned.
const inline = (code, exported) =>
  `(() => {\n${code.replace(/^import .*\n/gm, "").replace(/^export /gm, "")}\nreturn { ${exported} };\n})()`;
const script =
  `const wasi = ${inline(text("src/wasi/shim.mjs"), "run, errors")};\n` +
  `const { run, programs } = ${inline(modules + text("src/js/exptools.mjs"), "run, programs")};\n` +
  text("src/js/page.js");
const page = text("src/js/page.html").replace("/* the script */", () => script.replaceAll("</script", "<\\/script"));
writeFileSync(join(out, "index.html"), page);
