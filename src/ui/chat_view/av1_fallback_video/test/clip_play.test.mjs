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

// The host's frames of a clip named "ab12": frame f is filled with the byte
// f + 1; an index past the last answers 204.
function clipFrames({ frames, width, height }) {
  return Array.from({ length: frames }, (_, f) => new Uint8Array(width * height * 4).fill(f + 1).buffer);
}

// A page holding (or not) the canvas, playing a clip of `width` × `height`
// whose frames the host gives from `frames` (an entry `null` fails with
// 404); returns what the script did.
function page({ frames, width = 1, height = 1, fpsNum = 10, fpsDen = 1, canvas = true, fetchFails = false }) {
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
    Uint8ClampedArray, ArrayBuffer, Math,
    ImageData: class { constructor(data, w, h) { if (data.length !== w * h * 4) throw new Error("size"); this.data = data; } },
    document: { getElementById: (id) => elements.get(id) ?? null },
    window: { ipc: { token: "tok" } },
    fetch: async (url, init) => {
      const match = /^appmedia:\/\/clip\/ab12\/(\d+)$/.exec(url);
      const index = match ? Number(match[1]) : -1;
      fetched.push(index);
      if (fetchFails === "throws" || index < 0) throw new TypeError("Load failed");
      const own = init?.headers?.["veltra-token"] === "tok";
      const status = !own ? 403 : fetchFails ? 500 : index >= frames.length ? 204 : frames[index] === null ? 404 : 200;
      return { ok: status === 200, status, arrayBuffer: async () => frames[index] };
    },
    setTimeout: (fn, ms) => { delays.push(ms); timers.push(fn); },
    channel: { send: (v) => sent.push(v) },
  });
  const args = JSON.stringify(["cv-1", "ab12", width, height, fpsNum, fpsDen]).slice(1, -1);
  const run = vm.runInContext(`(async function (veltra) {\n${play}\nreturn await playAv1Clip(veltra, ${args});\n})(channel)`, context);
  const tick = () => timers.shift()();
  return { run, painted, delays, sent, tick, elements, fetched };
}

const settle = () => new Promise((resolve) => setImmediate(resolve));

test("paints every frame in turn at the clip's rate with a 1/30 s floor, asking for each one ahead and keeping none", async () => {
  const cases = [
    { fpsNum: 24, fpsDen: 1, delay: 1000 / 24 },
    { fpsNum: 0, fpsDen: 1, delay: 125 },
    { fpsNum: 120, fpsDen: 1, delay: 1000 / 30 },
  ];
  for (const c of cases) {
    const p = page({ frames: clipFrames({ frames: 3, width: 2, height: 2 }), width: 2, height: 2, ...c });
    await p.run;
    // The first frame painted, the second asked for while it shows.
    assert.deepEqual(p.fetched, [0, 1]);
    for (let i = 0; i < 4; i += 1) {
      p.tick();
      await settle();
    }
    assert.deepEqual(p.painted, [1, 2, 3, 1, 2]);
    // Past the last frame the host answers 204 and the loop asks for frame 0
    // again: every round reads every frame anew.
    assert.deepEqual(p.fetched, [0, 1, 2, 3, 0, 1, 2]);
    assert.ok(Math.abs(p.delays[0] - c.delay) < 1e-9, `${c.fpsNum}: ${p.delays[0]}`);
    assert.equal(p.delays[0].toFixed(2), { 24: "41.67", 0: "125.00", 120: "33.33" }[c.fpsNum]);
    assert.deepEqual(p.sent, []);
  }
});

test("stops when the canvas goes, a frame cannot be read or the clip gives no frame", async () => {
  const frames = clipFrames({ frames: 2, width: 1, height: 1 });
  const p = page({ frames });
  await p.run;
  p.elements.delete("cv-1");
  p.tick();
  await settle();
  assert.deepEqual(p.sent, ["stopped"]);
  assert.equal(p.delays.length, 1);

  // The native side withdrew the clip, or its decode failed.
  const q = page({ frames: [frames[0], null] });
  await q.run;
  q.tick();
  await settle();
  assert.deepEqual(q.sent, ["stopped"]);
  assert.deepEqual(q.painted, [1]);

  for (const setup of [
    { frames, fetchFails: true },
    { frames, fetchFails: "throws" },
    { frames, canvas: false },
    { frames: [] },
    { frames, width: 0, height: 4 },
  ]) {
    const r = page(setup);
    await r.run;
    assert.deepEqual(r.sent, ["stopped"], JSON.stringify(setup));
    assert.deepEqual(r.painted, []);
  }
});

test("a frame of the wrong size is skipped and the loop goes on", async () => {
  const frames = clipFrames({ frames: 2, width: 1, height: 1 });
  frames[1] = new ArrayBuffer(3);
  const p = page({ frames });
  await p.run;
  for (let i = 0; i < 3; i += 1) {
    p.tick();
    await settle();
  }
  assert.deepEqual(p.painted, [1, 1]);
  assert.deepEqual(p.sent, []);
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
