// The export's save script in a jsdom page, run as the host runs a script
// (the body of an async function) after the two constants the native side
// writes in front of it. The network, image decoding and canvas are stubs.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");

const source = readFileSync(path.join(here, "../page/export_save.js"), "utf8");

const DOC =
  '<!doctype html><html><head><title>T</title></head><body><div class="wrap">' +
  '<img class="att" src="https://m.example/a.png" alt="a">' +
  '<img class="att" src="data:image/png;base64,AA" alt="inline">' +
  '<img class="att" src="HTTP://m.example/b.png" alt="b">' +
  '<img class="other" src="https://m.example/c.png" alt="c">' +
  "</div></body></html>";

// A page whose pictures are `width`x`height`; `dataUrl(i)` is the i-th
// canvas encoding; `failing` URLs answer 404.
function startPage({ width = 2048, height = 1024, dataUrl = (i) => `data:image/jpeg;base64,P${i}`, failing = [],
                     share = null } = {}) {
  const dom = new JSDOM(`<!DOCTYPE html><body></body>`, { runScripts: "outside-only", pretendToBeVisual: true });
  const win = dom.window;
  const log = { fetches: [], canvases: [], encodings: [], clicks: [], revoked: [], shared: [], errors: [] };
  win.fetch = async (url, init) => {
    log.fetches.push({ url, cache: init && init.cache });
    if (failing.includes(url)) return { ok: false, blob: async () => new win.Blob([]) };
    return { ok: true, blob: async () => new win.Blob(["png"]) };
  };
  let objectUrls = 0;
  win.URL.createObjectURL = () => `blob:${++objectUrls}`;
  win.URL.revokeObjectURL = (url) => log.revoked.push(url);
  win.Image = class {
    set src(value) {
      this.naturalWidth = width;
      this.naturalHeight = height;
      setTimeout(() => this.onload(), 0);
    }
  };
  win.HTMLCanvasElement.prototype.getContext = function () {
    log.canvases.push([this.width, this.height]);
    return { drawImage() {} };
  };
  win.HTMLCanvasElement.prototype.toDataURL = (type, quality) => {
    log.encodings.push([type, quality]);
    return dataUrl(log.encodings.length - 1);
  };
  win.HTMLAnchorElement.prototype.click = function () {
    log.clicks.push({ href: this.href, download: this.download });
  };
  if (share) {
    win.navigator.canShare = () => share.can;
    win.navigator.share = async (data) => {
      log.shared.push(data);
    };
  }
  win.console.error = (text) => log.errors.push(text);
  const run = (doc = DOC, name = "Casey-tavik-chat.html") =>
    win.eval(
      `(async function (veltra) {\nconst __exportDoc = ${JSON.stringify(doc)};\n` +
        `const __exportName = ${JSON.stringify(name)};\n${source}\n})({})`,
    );
  return { win, log, run };
}


// The text of a Blob the script made.
const blobText = (win, blob) =>
  new Promise((resolve) => {
    const reader = new win.FileReader();
    reader.onload = () => resolve(reader.result);
    reader.readAsText(blob);
  });

test("embeds http(s) pictures scaled to 1024 px as JPEG and saves through an anchor", async () => {
  let saved = null;
  const page = startPage();
  const makeUrl = page.win.URL.createObjectURL;
  page.win.URL.createObjectURL = (blob) => {
    if (blob.type === "text/html") saved = blob;
    return makeUrl(blob);
  };
  await page.run();
  assert.deepEqual(
    page.log.fetches,
    [
      { url: "https://m.example/a.png", cache: "force-cache" },
      { url: "HTTP://m.example/b.png", cache: "force-cache" },
    ],
    "only img.att with an http(s) source",
  );
  assert.deepEqual(page.log.canvases, [[1024, 512], [1024, 512]]);
  assert.deepEqual(page.log.encodings, [["image/jpeg", 0.82], ["image/jpeg", 0.82]]);
  assert.equal(page.log.clicks.length, 1);
  assert.equal(page.log.clicks[0].download, "Casey-tavik-chat.html");
  const html = await blobText(page.win, saved);
  assert.ok(html.startsWith("<!doctype html><html>"));
  assert.ok(html.includes('src="data:image/jpeg;base64,P0"'));
  assert.ok(html.includes('src="data:image/jpeg;base64,P1"'));
  assert.ok(html.includes('src="data:image/png;base64,AA"'));
  assert.ok(html.includes('src="https://m.example/c.png"'), "not a picture of the export");
  assert.deepEqual(page.log.errors, []);
});

test("the anchor's URL is revoked 1,500 ms later", async () => {
  const page = startPage();
  await page.run();
  const href = page.log.clicks[0].href;
  assert.ok(!page.log.revoked.includes(href));
  await new Promise((resolve) => setTimeout(resolve, 1600));
  assert.ok(page.log.revoked.includes(href));
  assert.equal(page.win.document.querySelectorAll("a").length, 0);
});

test("pictures past the embedding budget, or that fail, keep their addresses", async () => {
  const big = "data:image/jpeg;base64," + "x".repeat(24 * 1024 * 1024);
  let saved = null;
  const page = startPage({ dataUrl: () => big });
  const makeUrl = page.win.URL.createObjectURL;
  page.win.URL.createObjectURL = (blob) => {
    if (blob.type === "text/html") saved = blob;
    return makeUrl(blob);
  };
  await page.run();
  assert.equal(page.log.fetches.length, 1, "the budget is spent after the first");
  const html = await blobText(page.win, saved);
  assert.ok(html.includes('src="HTTP://m.example/b.png"'));

  const failing = startPage({ failing: ["https://m.example/a.png"] });
  let failed = null;
  const make = failing.win.URL.createObjectURL;
  failing.win.URL.createObjectURL = (blob) => {
    if (blob.type === "text/html") failed = blob;
    return make(blob);
  };
  await failing.run();
  const text = await blobText(failing.win, failed);
  assert.ok(text.includes('src="https://m.example/a.png"'));
  assert.ok(text.includes('src="data:image/jpeg;base64,P0"'), "the next picture is still embedded");
});

test("an engine that can share the file gets the share sheet instead of the anchor", async () => {
  const page = startPage({ share: { can: true } });
  await page.run();
  assert.equal(page.log.clicks.length, 0);
  assert.equal(page.log.shared.length, 1);
  assert.equal(page.log.shared[0].title, "Tavik Chat export");
  assert.equal(page.log.shared[0].files[0].name, "Casey-tavik-chat.html");
  assert.equal(page.log.shared[0].files[0].type, "text/html");

  const refusing = startPage({ share: { can: false } });
  await refusing.run();
  assert.equal(refusing.log.clicks.length, 1);
  assert.equal(refusing.log.shared.length, 0);
});
