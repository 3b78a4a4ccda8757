// The clip player's page scripts, run as the host runs them (the body of an
// async function taking the channel), in a bare context with a fake canvas,
// fetch and timers.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const here = path.dirname(fileURLToPath(import.meta.url));
const play = readFileSync(path.join(here, "../page/clip_play.js"), "utf8");
const resumeWait = readFileSync(path.join(here, "../page/resume_wait.js"), "utf8");

// The blobs of a clip named "ab12": its header and one blob per frame, frame
// f filled with the byte f + 1.
function clipBlobs({ frames, width, height, fpsNum, fpsDen }) {
  const header = new ArrayBuffer(20);
  const view = new DataView(header);
  [frames, width, height, fpsNum, fpsDen].forEach((v, i) => view.setUint32(i * 4, v, true));
  const blobs = new Map([["ab12", header]]);
  for (let f = 0; f < frames; f += 1) {
    blobs.set("ab12" + f.toString(16).padStart(8, "0"), new Uint8Array(width * height * 4).fill(f + 1).buffer);
  }
  return blobs;
}

// A page holding (or not) the canvas; returns what the script did.
function page({ blobs, canvas = true, fetchFails = false }) {
  const painted = [];
  const delays = [];
  const sent = [];
  const timers = [];
  const fetched = [];
  const elements = new Map();
  if (canvas) {
    elements.set("cv-1", { getContext: (kind) => (kind === "2d" ? { putImageData: (img) => painted.push(img.data[0]) } : null) });
  }
  const context = vm.createContext({
    DataView, Uint8ClampedArray, ArrayBuffer, Math,
    ImageData: class { constructor(data, w, h) { if (data.length !== w * h * 4) throw new Error("size"); this.data = data; } },
    document: { getElementById: (id) => elements.get(id) ?? null },
    window: { ipc: { token: "tok" } },
    fetch: async (url, init) => {
      const name = url.startsWith("appmedia://blob/") ? url.slice("appmedia://blob/".length) : null;
      fetched.push(name);
      if (fetchFails === "throws" || !blobs.has(name)) throw new TypeError("Load failed");
      const own = init?.headers?.["veltra-token"] === "tok";
      return { ok: own && !fetchFails, status: own ? 404 : 403, arrayBuffer: async () => blobs.get(name) };
    },
    setTimeout: (fn, ms) => { delays.push(ms); timers.push(fn); },
    channel: { send: (v) => sent.push(v) },
  });
  const run = vm.runInContext(`(async function (veltra) {\n${play}\nreturn await playAv1Clip(veltra, "cv-1", "ab12");\n})(channel)`, context);
  const tick = () => timers.shift()();
  return { run, painted, delays, sent, tick, elements, fetched, blobs };
}

const settle = () => new Promise((resolve) => setImmediate(resolve));

test("paints every frame in turn at the clip's rate with a 1/30 s floor, reading each frame once", async () => {
  const cases = [
    { fpsNum: 24, fpsDen: 1, delay: 1000 / 24 },
    { fpsNum: 0, fpsDen: 1, delay: 125 },
    { fpsNum: 120, fpsDen: 1, delay: 1000 / 30 },
  ];
  for (const c of cases) {
    const p = page({ blobs: clipBlobs({ frames: 3, width: 2, height: 2, ...c }) });
    await p.run;
    assert.deepEqual(p.fetched, ["ab12", "ab1200000000"], "a frame is read only when it is painted");
    for (let i = 0; i < 4; i += 1) {
      p.tick();
      await settle();
    }
    assert.deepEqual(p.painted, [1, 2, 3, 1, 2]);
    assert.deepEqual(p.fetched, ["ab12", "ab1200000000", "ab1200000001", "ab1200000002"]);
    assert.ok(Math.abs(p.delays[0] - c.delay) < 1e-9, `${c.fpsNum}: ${p.delays[0]}`);
    assert.equal(p.delays[0].toFixed(2), { 24: "41.67", 0: "125.00", 120: "33.33" }[c.fpsNum]);
    assert.deepEqual(p.sent, []);
  }
});

test("keeps only the first frames that fit its bound; the others are read again each round", async () => {
  // 2048 × 2048 RGBA is 16 MiB a frame: two fit in the 32 MiB kept.
  const side = 2048;
  const header = new ArrayBuffer(20);
  [4, side, side, 10, 1].forEach((v, i) => new DataView(header).setUint32(i * 4, v, true));
  const blobs = new Map([["ab12", header]]);
  const frame = new ArrayBuffer(side * side * 4);
  for (let f = 0; f < 4; f += 1) blobs.set("ab12" + f.toString(16).padStart(8, "0"), frame);
  const p = page({ blobs });
  await p.run;
  for (let i = 0; i < 7; i += 1) {
    p.tick();
    await settle();
  }
  const reads = (f) => p.fetched.filter((name) => name === "ab12" + f.toString(16).padStart(8, "0")).length;
  assert.deepEqual([0, 1, 2, 3].map(reads), [1, 1, 2, 2]);
  assert.deepEqual(p.sent, []);
});

test("stops when the canvas goes, a blob cannot be read or the clip holds no frame", async () => {
  const blobs = clipBlobs({ frames: 2, width: 1, height: 1, fpsNum: 10, fpsDen: 1 });
  const p = page({ blobs });
  await p.run;
  p.elements.delete("cv-1");
  p.tick();
  await settle();
  assert.deepEqual(p.sent, ["stopped"]);
  assert.equal(p.delays.length, 1);

  // The native side deleted the clip's frames.
  const q = page({ blobs: clipBlobs({ frames: 2, width: 1, height: 1, fpsNum: 10, fpsDen: 1 }) });
  await q.run;
  q.blobs.delete("ab1200000001");
  q.tick();
  await settle();
  assert.deepEqual(q.sent, ["stopped"]);
  assert.deepEqual(q.painted, [1]);

  const headerOnly = (header) => new Map([["ab12", header]]);
  for (const setup of [
    { blobs, fetchFails: true },
    { blobs, fetchFails: "throws" },
    { blobs, canvas: false },
    { blobs: clipBlobs({ frames: 0, width: 4, height: 4, fpsNum: 1, fpsDen: 1 }) },
    { blobs: clipBlobs({ frames: 2, width: 0, height: 4, fpsNum: 1, fpsDen: 1 }) },
    { blobs: headerOnly(new ArrayBuffer(7)) },
  ]) {
    const r = page(setup);
    await r.run;
    assert.deepEqual(r.sent, ["stopped"]);
    assert.deepEqual(r.painted, []);
  }
});

test("a frame of the wrong size is skipped and the loop goes on", async () => {
  const blobs = clipBlobs({ frames: 2, width: 1, height: 1, fpsNum: 10, fpsDen: 1 });
  blobs.set("ab1200000001", new ArrayBuffer(3));
  const p = page({ blobs });
  await p.run;
  for (let i = 0; i < 3; i += 1) {
    p.tick();
    await settle();
  }
  assert.deepEqual(p.painted, [1, 1]);
  assert.deepEqual(p.sent, []);
  assert.equal(p.fetched.filter((name) => name === "ab1200000001").length, 1);
});

test("the resume wait answers once on focus, online or the page coming into view", async () => {
  for (const [target, event, hidden] of [["window", "focus", false], ["window", "online", false],
                                          ["document", "visibilitychange", false]]) {
    const listeners = { window: new Map(), document: new Map() };
    const on = (where) => ({
      addEventListener: (name, fn) => listeners[where].set(name, fn),
      removeEventListener: (name, fn) => listeners[where].get(name) === fn && listeners[where].delete(name),
    });
    const doc = { ...on("document"), hidden: true };
    const sent = [];
    const context = vm.createContext({ window: on("window"), document: doc, channel: { send: (v) => sent.push(v) } });
    const run = vm.runInContext(`(async function (veltra) {\n${resumeWait}\n})(channel)`, context);
    if (target === "document") {
      listeners.document.get(event)();
      assert.deepEqual(sent, [], "a hidden page does not resume");
      doc.hidden = hidden;
    }
    listeners[target].get(event)();
    await run;
    assert.deepEqual(sent, ["resume"]);
    assert.equal(listeners.window.size + listeners.document.size, 0);
  }
});
