// The image guard and the drag-to-scroll scripts in a jsdom page, with the
// page's timers and clock played by the test and IndexedDB from
// fake-indexeddb. jsdom loads no images: the tests raise load and error.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const require = createRequire(path.join(nodeModulesHome, "package.json"));
const { JSDOM } = require("jsdom");
const { IDBFactory, IDBKeyRange } = require("fake-indexeddb");

const script = (name) => readFileSync(path.join(here, "../page", name), "utf8");

// A page whose setTimeout and Date.now are the test's, and a way to run a
// script there as the host does: as the body of an async function whose
// parameter is the channel.
function startPage(body = "") {
  const dom = new JSDOM(`<!DOCTYPE html><body>${body}</body>`, { runScripts: "outside-only", url: "https://app.test/" });
  const win = dom.window;
  const timers = [];
  let now = 1_700_000_000_000;
  win.setTimeout = (fn, ms) => timers.push({ fn, at: now + ms, ms }) - 1;
  win.Date.now = () => now;
  win.indexedDB = new IDBFactory();
  win.IDBKeyRange = IDBKeyRange;
  const sent = [];
  const channel = { send: (value) => sent.push(value) };
  win.__channel = channel;
  const run = (source) => win.eval(`(async function (veltra) {\n${source}\n})(window.__channel)`);
  // Moves the clock and runs every timer that falls due, in order.
  const advance = (ms) => {
    const until = now + ms;
    for (;;) {
      const due = timers.filter((t) => t && t.at <= until).sort((a, b) => a.at - b.at)[0];
      if (!due) break;
      timers[timers.indexOf(due)] = null;
      now = due.at;
      due.fn();
    }
    now = until;
  };
  const pending = () => timers.filter(Boolean).map((t) => t.ms);
  return { win, doc: win.document, run, sent, advance, pending, indexedDB: win.indexedDB };
}

function countListeners(target) {
  const added = [];
  const original = target.addEventListener.bind(target);
  target.addEventListener = (type, ...rest) => {
    added.push(type);
    return original(type, ...rest);
  };
  return added;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

// Waits for fake-indexeddb's work, which takes real time: on a loaded machine
// far more than any fixed pause.
async function until(done, limitMs = 10_000) {
  const start = Date.now();
  while (!done()) {
    if (Date.now() - start > limitMs) return;
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}

describe("image guard", () => {
  const guarded = async (body) => {
    const page = startPage(body);
    await page.run(script("image_guard.js"));
    const img = page.doc.querySelector("img");
    const fail = () => img.dispatchEvent(new page.win.Event("error"));
    const load = () => img.dispatchEvent(new page.win.Event("load"));
    return { ...page, img, fail, load };
  };
  const PLACEHOLDER_PREFIX = "data:image/svg+xml;charset=utf-8,";
  const placeholderSvg = (src) => {
    assert.ok(src.startsWith(PLACEHOLDER_PREFIX), src);
    return decodeURIComponent(src.slice(PLACEHOLDER_PREFIX.length));
  };

  test("installs once", async () => {
    const page = startPage();
    const added = countListeners(page.doc);
    await page.run(script("image_guard.js"));
    await page.run(script("image_guard.js"));
    assert.deepEqual(added, ["contextmenu", "dragstart", "load", "error", "visibilitychange"]);
  });

  test("retries at 400, 2,500 and 10,000 ms, then shows the placeholder and disarms the link", async () => {
    for (const [url, sep] of [
      ["https://media.test/a.jpg", "?"],
      ["https://media.test/a.jpg?w=300", "&"],
    ]) {
      const page = await guarded(`<a href="https://media.test/full" style="color: red"><img src="${url}" alt="photo"></a>`);
      for (const [n, delay] of [[1, 400], [2, 2500], [3, 10000]]) {
        page.fail();
        assert.deepEqual(page.pending(), [delay]);
        page.advance(delay - 1);
        assert.notEqual(page.img.src, url + sep + "_r=" + n);
        page.advance(1);
        assert.equal(page.img.src, url + sep + "_r=" + n);
      }
      page.fail();
      assert.deepEqual(page.pending(), []);
      const svg = placeholderSvg(page.img.src);
      assert.ok(svg.includes(">Image unavailable</text>"), svg);
      assert.ok(svg.includes(">re-upload to restore</text>"), svg);
      assert.ok(svg.includes('width="220" height="150"') && svg.includes('rx="10"'), svg);
      assert.equal(page.img.dataset.appBroken, "1");
      assert.equal(page.img.dataset.appBrokenOrig, url);
      assert.equal(page.img.hasAttribute("alt"), false);
      const link = page.doc.querySelector("a");
      assert.equal(link.hasAttribute("href"), false);
      assert.deepEqual([link.style.textDecoration, link.style.cursor, link.style.color], ["none", "default", "inherit"]);
      // The placeholder's own events change nothing.
      page.fail();
      page.load();
      assert.equal(page.img.dataset.appBroken, "1");
      assert.deepEqual(page.pending(), []);
    }
  });

  test("each failure reports what failed before anything else", async () => {
    const page = await guarded(`<img src="https://media.test/${"x".repeat(200)}.jpg">`);
    page.fail();
    page.advance(400);
    page.fail();
    const reports = page.sent.map((text) => JSON.parse(text));
    assert.deepEqual(Object.keys(reports[0]), ["src", "kind", "dataOrig", "triesSoFar"]);
    assert.equal(reports[0].src.length, 140);
    assert.deepEqual(
      reports.map((r) => [r.kind, r.triesSoFar, r.dataOrig.length]),
      [["https", "0", 0], ["https", "1", 140]]
    );
  });

  test("a good load resets the retry budget", async () => {
    const page = await guarded(`<img src="https://media.test/b.png">`);
    page.fail();
    page.advance(400);
    page.fail();
    page.advance(2500);
    page.load();
    assert.equal(page.img.dataset.appRetry, undefined);
    page.fail();
    assert.deepEqual(page.pending(), [400]);
    page.advance(400);
    assert.equal(page.img.src, "https://media.test/b.png?_r=1");
  });

  test("a data: image is not retried, and its load does not reset the budget", async () => {
    const page = await guarded(`<img src="data:image/png;base64,AAAA" alt="x">`);
    page.img.dataset.appRetry = "2";
    page.load();
    assert.equal(page.img.dataset.appRetry, "2");
    page.fail();
    assert.deepEqual(page.pending(), []);
    assert.equal(page.img.dataset.appBroken, "1");
    assert.equal(page.img.dataset.appBrokenOrig, "");
    assert.equal(page.img.dataset.appOrig, undefined);
  });

  test("an image that retries by itself is left alone", async () => {
    const page = await guarded(`<img data-app-own-retries="1" alt="Avatar" src="https://media.test/d.png">`);
    page.fail();
    page.fail();
    page.fail();
    page.fail();
    assert.deepEqual(page.pending(), []);
    assert.equal(page.img.src, "https://media.test/d.png");
    assert.equal(page.img.dataset.appBroken, undefined);
    assert.equal(page.img.getAttribute("alt"), "Avatar");
  });

  test("online and visible revive broken images that have a network URL", async () => {
    const page = await guarded(`<img id="net" src="https://media.test/c.jpg"><img id="inline" src="data:,x">`);
    const net = page.doc.getElementById("net");
    const inline = page.doc.getElementById("inline");
    for (let i = 0; i < 4; i++) {
      net.dispatchEvent(new page.win.Event("error"));
      page.advance(10000);
    }
    inline.dispatchEvent(new page.win.Event("error"));
    assert.equal(net.dataset.appBroken, "1");
    assert.equal(inline.dataset.appBroken, "1");

    page.advance(5);
    page.win.dispatchEvent(new page.win.Event("online"));
    assert.equal(net.src, `https://media.test/c.jpg?_r=revive${1_700_000_000_000 + 3 * 10000 + 10000 + 5}`);
    for (const key of ["appBroken", "appBrokenOrig", "appRetry"]) assert.equal(net.dataset[key], undefined, key);
    assert.equal(inline.dataset.appBroken, "1");
    // The revived image has its three retries again.
    net.dispatchEvent(new page.win.Event("error"));
    assert.deepEqual(page.pending(), [400]);
    page.advance(400);
    assert.equal(net.src, "https://media.test/c.jpg?_r=1");

    const broken = await guarded(`<img src="https://media.test/d.jpg?s=1">`);
    for (let i = 0; i < 4; i++) {
      broken.fail();
      broken.advance(10000);
    }
    let state = "hidden";
    Object.defineProperty(broken.doc, "visibilityState", { get: () => state, configurable: true });
    broken.doc.dispatchEvent(new broken.win.Event("visibilitychange"));
    assert.equal(broken.img.dataset.appBroken, "1");
    state = "visible";
    broken.doc.dispatchEvent(new broken.win.Event("visibilitychange"));
    assert.match(broken.img.src, /^https:\/\/media\.test\/d\.jpg\?s=1&_r=revive\d+$/);
  });

  test("a failed cached copy deletes its head and chunks, then asks the application to evict it", async () => {
    const page = startPage(`<img src="blob:https://app.test/1234" data-app-orig="https://media.test/e.jpg">`);
    const db = await new Promise((resolve) => {
      const open = page.indexedDB.open("app-media-cache", 2);
      open.onupgradeneeded = () => {
        open.result.createObjectStore("imgs", { keyPath: "url" });
        open.result.createObjectStore("chunks", { keyPath: ["url", "index"] });
      };
      open.onsuccess = () => resolve(open.result);
    });
    await new Promise((resolve) => {
      const tx = db.transaction(["imgs", "chunks"], "readwrite");
      for (const url of ["https://media.test/e.jpg", "https://media.test/other.jpg"]) {
        tx.objectStore("imgs").put({ url, type: "", size: 2, count: 2, ts: 1 });
        for (const index of [0, 1]) tx.objectStore("chunks").put({ url, index, bytes: new Uint8Array([index]).buffer });
      }
      tx.oncomplete = resolve;
    });
    db.close();
    await page.run(script("image_guard.js"));
    const img = page.doc.querySelector("img");
    img.dispatchEvent(new page.win.Event("error"));
    // The network URL is retried, not the dead object URL.
    assert.deepEqual(page.pending(), [400]);
    page.advance(400);
    assert.equal(img.src, "https://media.test/e.jpg?_r=1");
    await until(() => page.sent.length >= 2);
    assert.equal(JSON.parse(page.sent[0]).kind, "blob");
    assert.deepEqual(page.sent.slice(1), ["evict:https://media.test/e.jpg"]);
    const keys = (store) =>
      new Promise((resolve) => {
        const open = page.indexedDB.open("app-media-cache");
        open.onsuccess = () => {
          const req = open.result.transaction(store).objectStore(store).getAllKeys();
          req.onsuccess = () => {
            open.result.close();
            resolve(req.result);
          };
        };
      });
    assert.deepEqual(await keys("imgs"), ["https://media.test/other.jpg"]);
    assert.deepEqual(await keys("chunks"), [
      ["https://media.test/other.jpg", 0],
      ["https://media.test/other.jpg", 1],
    ]);
  });

  test("without the cache database the eviction is still sent and the database is not created", async () => {
    const page = await guarded(`<img src="blob:https://app.test/9" data-app-orig="https://media.test/f.jpg">`);
    page.fail();
    await until(() => page.sent.length >= 2);
    assert.deepEqual(page.sent.slice(1), ["evict:https://media.test/f.jpg"]);
    // The cache's owner still gets its upgrade when it first opens it.
    const upgraded = await new Promise((resolve) => {
      let upgrade = false;
      const open = page.indexedDB.open("app-media-cache", 1);
      open.onupgradeneeded = () => (upgrade = true);
      open.onsuccess = () => resolve(upgrade);
    });
    assert.equal(upgraded, true);
  });

  test("a blob without a network URL is neither evicted nor retried", async () => {
    const page = await guarded(`<img src="blob:https://app.test/5">`);
    page.fail();
    await settle();
    assert.equal(page.sent.length, 1);
    assert.equal(page.img.dataset.appBroken, "1");
  });

  test("the context menu and dragging are cancelled on images only", async () => {
    const page = await guarded(`<img src="https://media.test/g.jpg"><p>text</p>`);
    const cancelled = (target, type) => !target.dispatchEvent(new page.win.MouseEvent(type, { bubbles: true, cancelable: true }));
    const p = page.doc.querySelector("p");
    assert.deepEqual(
      [cancelled(page.img, "contextmenu"), cancelled(page.img, "dragstart"), cancelled(p, "contextmenu"), cancelled(p, "dragstart")],
      [true, true, false, false]
    );
  });
});

describe("drag to scroll", () => {
  // jsdom has no PointerEvent: a MouseEvent with the pointer's fields.
  const pointer = (page, type, { id = 1, x = 0, button = 0, kind = "mouse" } = {}) => {
    const e = new page.win.MouseEvent(type, { bubbles: type !== "pointerleave", cancelable: true, clientX: x, button });
    Object.defineProperty(e, "pointerId", { value: id });
    Object.defineProperty(e, "pointerType", { value: kind });
    return e;
  };
  const stripPage = async () => {
    const page = startPage(
      `<div class="tc-drag-scroll" id="strip"><span id="item">a</span><button id="btn">b</button>` +
        `<a id="link" href="#x">c</a><div role="button" id="role">d</div></div><div id="outside"></div>`
    );
    const strip = page.doc.getElementById("strip");
    strip.scrollLeft = 100;
    const captured = [];
    strip.setPointerCapture = (id) => captured.push(["set", id]);
    strip.hasPointerCapture = (id) => captured.some(([op, c]) => op === "set" && c === id);
    strip.releasePointerCapture = (id) => captured.push(["release", id]);
    await page.run(script("drag_scroll.js"));
    const at = (id) => page.doc.getElementById(id);
    return { ...page, strip, captured, at };
  };

  test("installs once", async () => {
    const page = startPage();
    const added = countListeners(page.doc);
    await page.run(script("drag_scroll.js"));
    await page.run(script("drag_scroll.js"));
    assert.deepEqual(added, ["pointerdown", "pointermove", "pointerup", "pointercancel", "pointerleave"]);
  });

  test("a drag starts past 4 px, scrolls and ends", async () => {
    const page = await stripPage();
    page.at("item").dispatchEvent(pointer(page, "pointerdown", { x: 50 }));
    const small = pointer(page, "pointermove", { x: 46 });
    page.at("item").dispatchEvent(small);
    assert.equal(page.strip.classList.contains("is-dragging"), false);
    assert.equal(page.strip.scrollLeft, 100);
    assert.equal(small.defaultPrevented, false);

    const move = pointer(page, "pointermove", { x: 40 });
    page.at("item").dispatchEvent(move);
    assert.equal(page.strip.classList.contains("is-dragging"), true);
    assert.deepEqual(page.captured, [["set", 1]]);
    assert.equal(page.strip.scrollLeft, 110);
    assert.equal(move.defaultPrevented, true);
    // Another pointer's moves are not this drag's.
    page.at("item").dispatchEvent(pointer(page, "pointermove", { id: 2, x: 0 }));
    assert.equal(page.strip.scrollLeft, 110);
    // Leaving an item inside the strip does not end it.
    page.at("item").dispatchEvent(pointer(page, "pointerleave", { x: 30 }));
    page.at("item").dispatchEvent(pointer(page, "pointermove", { x: 30 }));
    assert.equal(page.strip.scrollLeft, 120);

    page.at("item").dispatchEvent(pointer(page, "pointerup", { x: 30 }));
    assert.equal(page.strip.classList.contains("is-dragging"), false);
    assert.deepEqual(page.captured, [["set", 1], ["release", 1]]);
    page.at("item").dispatchEvent(pointer(page, "pointermove", { x: 0 }));
    assert.equal(page.strip.scrollLeft, 120);
  });

  test("cancel and leaving the strip end a drag too", async () => {
    for (const end of ["pointercancel", "pointerleave"]) {
      const page = await stripPage();
      page.at("item").dispatchEvent(pointer(page, "pointerdown", { x: 50, kind: "touch", button: -1 }));
      page.at("item").dispatchEvent(pointer(page, "pointermove", { x: 60 }));
      assert.equal(page.strip.scrollLeft, 90);
      page.strip.dispatchEvent(pointer(page, end, { x: 60 }));
      assert.equal(page.strip.classList.contains("is-dragging"), false, end);
      page.at("item").dispatchEvent(pointer(page, "pointermove", { x: 80 }));
      assert.equal(page.strip.scrollLeft, 90, end);
    }
  });

  test("presses on controls, outside strips or with another button do not drag", async () => {
    for (const [id, options] of [
      ["btn", {}],
      ["link", {}],
      ["role", {}],
      ["outside", {}],
      ["item", { button: 2 }],
    ]) {
      const page = await stripPage();
      page.at(id).dispatchEvent(pointer(page, "pointerdown", { x: 50, ...options }));
      page.at(id).dispatchEvent(pointer(page, "pointermove", { x: 0 }));
      assert.equal(page.strip.scrollLeft, 100, id);
      assert.equal(page.strip.classList.contains("is-dragging"), false, id);
    }
  });
});
