// The page's own part: each program runs on the line at every keystroke, and
// its pane shows its outputs, as UTF-8, and its exit status. An empty line is
// a command line with nothing after the name.
const line = document.getElementById("line");
const decoder = new TextDecoder();

function show(program) {
  const pane = document.getElementById(program);
  let result;
  try {
    result = run(program, line.value === "" ? [] : line.value);
  } catch (error) {
    // A trap of the module, which a process would not meet: said, not hidden.
    result = { stdout: new Uint8Array(), stderr: new TextEncoder().encode(String(error)), status: "trap" };
  }
  pane.querySelector(".stdout").textContent = decoder.decode(result.stdout);
  pane.querySelector(".stderr").textContent = decoder.decode(result.stderr);
  pane.querySelector(".status").textContent = String(result.status);
}

function update() {
  for (const program of programs) show(program);
}

line.addEventListener("input", update);
update();
