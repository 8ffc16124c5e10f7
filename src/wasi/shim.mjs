// SPDX-License-Identifier: ISC
// The five calls of WASI (its first snapshot) that the programs' modules
// import, and nothing else, for node and for browsers, with no dependency:
// args_sizes_get and args_get hand the module its arguments' bytes as they
// are, fd_write collects standard output and standard error (or hands them
// to the caller's write), poll_oneoff says at once that an output takes
// bytes, and proc_exit ends the run with its status.
//
//   import { run } from "./shim.mjs";
//   const { stdout, stderr, status } = run(moduleOrBytes, [name, argument, ...]);
//
// Each run is an instance of its own, made and dropped in the call: nothing
// of one run is left for the next.

// WASI's error numbers (its type errno), by name.
export const errors = Object.freeze(
  Object.fromEntries(
    ("success 2big acces addrinuse addrnotavail afnosupport again already badf badmsg busy canceled child " +
      "connaborted connrefused connreset deadlk destaddrreq dom dquot exist fault fbig hostunreach idrm ilseq " +
      "inprogress intr inval io isconn isdir loop mfile mlink msgsize multihop nametoolong netdown netreset " +
      "netunreach nfile nobufs nodev noent noexec nolck nolink nomem nomsg noprotoopt nospc nosys notconn notdir " +
      "notempty notrecoverable notsock notsup notty nxio overflow ownerdead perm pipe proto protonosupport " +
      "prototype range rofs spipe srch stale timedout txtbsy xdev notcapable")
      .split(" ")
      .map((name, number) => [name, number]),
  ),
);

// How proc_exit leaves the module: thrown through its frames, caught by run.
class Exit {
  constructor(status) {
    this.status = status;
  }
}

const encoder = new TextEncoder();

function bytesOf(word) {
  return typeof word === "string" ? encoder.encode(word) : new Uint8Array(word);
}

function joined(chunks) {
  const all = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    all.set(chunk, at);
    at += chunk.length;
  }
  return all;
}

// Runs the program once. program is a WebAssembly.Module, or the bytes of
// one; args are the words it is given, its name first, each bytes (a
// Uint8Array) or a string, which goes in as UTF-8. options.write(fd, bytes),
// where given, takes each output's bytes instead of run: it returns how many
// it took, or minus WASI's error number (-errors.nospc), and the module sees
// that; options.sleep(ms) sleeps for a wait's delay, where the host can.
// Returns { stdout, stderr, status }: the bytes each output was given (empty
// where options.write took them) and the exit status. A trap is thrown, as
// a WebAssembly.RuntimeError.
export function run(program, args, options = {}) {
  const module = program instanceof WebAssembly.Module ? program : new WebAssembly.Module(program);
  const words = args.map(bytesOf);
  const outputs = { 1: [], 2: [] };
  const write =
    options.write ??
    ((fd, bytes) => {
      if (!(fd in outputs)) return -errors.badf;
      outputs[fd].push(bytes.slice());
      return bytes.length;
    });
  let memory = null;
  // The memory's buffer changes where the module grows it: a view each call.
  const view = () => new DataView(memory.buffer);

  const calls = {
    args_sizes_get(countAt, sizeAt) {
      const v = view();
      v.setUint32(countAt, words.length, true);
      v.setUint32(sizeAt, words.reduce((size, word) => size + word.length + 1, 0), true);
      return errors.success;
    },
    args_get(pointersAt, bytesAt) {
      const v = view();
      const bytes = new Uint8Array(memory.buffer);
      let at = bytesAt;
      words.forEach((word, i) => {
        v.setUint32(pointersAt + 4 * i, at, true);
        bytes.set(word, at);
        bytes[at + word.length] = 0;
        at += word.length + 1;
      });
      return errors.success;
    },
    // The pieces in order, until one is not taken whole: what was taken so
    // far, or where nothing was, the error.
    fd_write(fd, piecesAt, count, writtenAt) {
      let total = 0;
      for (let i = 0; i < count; ++i) {
        const v = view();
        const at = v.getUint32(piecesAt + 8 * i, true);
        const size = v.getUint32(piecesAt + 8 * i + 4, true);
        const taken = write(fd, new Uint8Array(memory.buffer, at, size));
        if (taken < 0) {
          if (total > 0) break;
          return -taken;
        }
        total += taken;
        if (taken < size) break;
      }
      view().setUint32(writtenAt, total, true);
      return errors.success;
    },
    // Each subscription happens at once: a clock's after its delay, where
    // the host can sleep; room in an output, which these outputs always have.
    poll_oneoff(subscriptionsAt, eventsAt, count, happenedAt) {
      const v = view();
      for (let i = 0; i < count; ++i) {
        const subscription = subscriptionsAt + 48 * i;
        const event = eventsAt + 32 * i;
        const type = v.getUint8(subscription + 8);
        if (type === 0 && options.sleep) options.sleep(Number(v.getBigUint64(subscription + 24, true) / 1000000n));
        v.setBigUint64(event, v.getBigUint64(subscription, true), true);
        v.setUint16(event + 8, errors.success, true);
        v.setUint8(event + 10, type);
        v.setBigUint64(event + 16, 0n, true);
        v.setUint16(event + 24, 0, true);
      }
      v.setUint32(happenedAt, count, true);
      return errors.success;
    },
    proc_exit(status) {
      throw new Exit(status);
    },
  };

  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: calls });
  memory = instance.exports.memory;
  let status = 0;
  try {
    instance.exports._start();
  } catch (thrown) {
    if (!(thrown instanceof Exit)) throw thrown;
    status = thrown.status;
  }
  return { stdout: joined(outputs[1]), stderr: joined(outputs[2]), status };
}
