// The call frames script in a jsdom page with a scripted fetch: binding
// before the canvas exists, the 20 s cut of the first wait, taking a
// re-created canvas up again, and one fetch in flight per id.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");
const script = readFileSync(path.join(here, "../page/call_frames.js"), "utf8");

function startPage() {
  const dom = new JSDOM(`<!DOCTYPE html><body></body>`, { runScripts: "outside-only" });
  const win = dom.window;
  const fetches = []; // {url, resolve}
  win.fetch = (url) =>
    new Promise((resolve) => {
      fetches.push({ url, resolve });
    });
  win.createImageBitmap = async () => ({ width: 640, height: 480, close() {} });
  win.HTMLCanvasElement.prototype.getContext = () => ({ drawImage() {} });
  win.eval(script);
  const frame = (seq) => ({
    status: 200,
    ok: true,
    headers: { get: (name) => (name === "X-Frame-Seq" ? String(seq) : null) },
    blob: async () => ({}),
  });
  const addCanvas = (id) => {
    const canvas = win.document.createElement("canvas");
    canvas.id = id + "-frame";
    win.document.body.appendChild(canvas);
    return canvas;
  };
  return { win, fetches, frame, addCanvas };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

test("binding before the canvas starts when it is added, one fetch at a time", async () => {
  const { win, fetches, frame, addCanvas } = startPage();
  win.__tcCallFrames.bind("app-remote-video");
  await settle();
  assert.equal(fetches.length, 0);
  addCanvas("app-remote-video");
  await settle();
  assert.equal(fetches.length, 1);
  assert.equal(fetches[0].url, "appmedia://call-frame/app-remote-video?after=0");
  win.__tcCallFrames.bind("app-remote-video"); // bound already: no second loop
  addCanvas("unrelated");
  await settle();
  assert.equal(fetches.length, 1);
  fetches[0].resolve(frame(7));
  await settle();
  await settle();
  assert.equal(fetches.length, 2);
  assert.equal(fetches[1].url, "appmedia://call-frame/app-remote-video?after=7");
  assert.equal(win.__tcCallFrameCounts["app-remote-video"], 1);
  fetches[1].resolve({ status: 204, ok: true, headers: { get: () => null } });
  await settle();
  assert.equal(fetches[2].url, "appmedia://call-frame/app-remote-video?after=7");
  win.__tcCallFrames.unbind("app-remote-video");
  fetches[2].resolve(frame(8));
  await settle();
  await settle();
  assert.equal(fetches.length, 3);
  assert.equal(win.__tcCallFrameCounts["app-remote-video"], 1);
});

test("the first wait for a canvas ends after 20 s", async (t) => {
  t.mock.timers.enable({ apis: ["setTimeout"] });
  const { win, fetches, addCanvas } = startPage();
  win.__tcCallFrames.bind("app-sfu-0000abcd");
  t.mock.timers.tick(20000);
  addCanvas("app-sfu-0000abcd");
  await Promise.resolve();
  await Promise.resolve();
  t.mock.timers.reset();
  await settle();
  assert.equal(fetches.length, 0);
});

test("a canvas re-created while the id is bound is taken up again", async () => {
  const { win, fetches, frame, addCanvas } = startPage();
  const first = addCanvas("app-local-video");
  win.__tcCallFrames.bind("app-local-video");
  await settle();
  assert.equal(fetches.length, 1);
  first.remove();
  fetches[0].resolve(frame(3));
  await settle();
  await settle();
  assert.equal(fetches.length, 1); // no canvas: the loop rests
  addCanvas("app-local-video");
  await settle();
  assert.equal(fetches.length, 2);
  assert.equal(fetches[1].url, "appmedia://call-frame/app-local-video?after=3");
});
