// The watch on where the reader is in the open chat's list, in a jsdom page:
// what it tells the native side as the reader scrolls and rows arrive and
// leave. The fixture lays the list out itself (rows of 100 px, the list
// 400 px tall at y 100); the engine's scroll moves the list, its event comes
// when the test says so, after the page has seen the rows change (as the
// engine's scroll events come with a frame).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");
const source = readFileSync(path.join(here, "../page/reader_place_watch.js"), "utf8");

const settle = () => new Promise((resolve) => setImmediate(resolve));
const ROW = 100;
const LIST_TOP = 100;
const VIEW = 400;

// Rows 1..`last`, the reader at the bottom.
function startWatch({ last = 20, placed = true } = {}) {
  const dom = new JSDOM(
    `<!DOCTYPE html><body><div id="chat-messages-scroll"></div><textarea id="composer"></textarea></body>`,
    { runScripts: "outside-only", pretendToBeVisual: true }
  );
  const win = dom.window;
  const doc = win.document;
  const list = doc.getElementById("chat-messages-scroll");
  const row = (n) => {
    const el = doc.createElement("div");
    el.setAttribute("data-msg-id", String(n));
    return el;
  };
  for (let n = 1; n <= last; ++n) list.appendChild(row(n));
  const contentHeight = () => list.querySelectorAll("[data-msg-id]").length * ROW;
  let top = contentHeight() - VIEW;
  Object.defineProperty(list, "scrollHeight", { get: contentHeight, configurable: true });
  Object.defineProperty(list, "clientHeight", { get: () => VIEW, configurable: true });
  Object.defineProperty(list, "scrollTop", {
    get: () => top,
    set: (value) => {
      top = Math.max(0, Math.min(value, contentHeight() - VIEW));
    },
    configurable: true,
  });
  win.Element.prototype.getBoundingClientRect = function () {
    if (this === list) return { top: LIST_TOP, bottom: LIST_TOP + VIEW };
    const index = [...list.children].indexOf(this);
    const y = LIST_TOP - top + index * ROW;
    return { top: y, bottom: y + ROW };
  };
  doc.elementFromPoint = (x, y) =>
    [...list.children].find((el) => {
      const r = el.getBoundingClientRect();
      return r.top <= y && y < r.bottom;
    }) ?? null;
  if (placed) list.setAttribute("data-initial-scrolled", "1");
  const sent = [];
  let stop = null;
  win.__channel = { send: (value) => sent.push(value), recv: () => new Promise((resolve) => (stop = resolve)) };
  const finished = win.eval(`(async function (veltra) {\n${source}\n})(window.__channel)`);
  // The engine's scroll, and its event.
  const scroll = async (to = top) => {
    await settle();
    top = Math.max(0, Math.min(to, contentHeight() - VIEW));
    list.dispatchEvent(new win.Event("scroll"));
    await settle();
  };
  // The reader's own input: a wheel turned over the list, a key pressed
  // on `on` (the page's body unless told).
  const wheel = () =>
    list.firstElementChild.dispatchEvent(new win.WheelEvent("wheel", { bubbles: true, deltaY: -100 }));
  const key = (on = doc.body) =>
    on.dispatchEvent(new win.KeyboardEvent("keydown", { bubbles: true, key: "PageUp" }));
  const below = () => contentHeight() - top - VIEW;
  const landBelow = (from, to) => {
    for (let n = from; n <= to; ++n) list.appendChild(row(n));
  };
  const leaveTop = (count) => {
    for (let i = 0; i < count; ++i) list.querySelector("[data-msg-id]").remove();
  };
  const end = async () => {
    stop({ stop: true });
    await finished;
  };
  return { win, doc, list, sent, scroll, wheel, key, below, landBelow, leaveTop, end };
}

test("a reader who scrolls up is away once with the row they read, and back at the bottom is at the newest once", async () => {
  const w = startWatch();
  await w.scroll(w.list.scrollTop - 79);
  assert.deepEqual(w.sent, [], "79 px up is still at the newest");
  await w.scroll(w.list.scrollTop - 300);
  await w.scroll(w.list.scrollTop - 10);
  await w.scroll(w.list.scrollTop - 100);
  assert.deepEqual(w.sent, ["away", "row:13", "row:12"], "each new row at the top of the view, once");
  assert.equal(w.list.getAttribute("data-reader-place"), "away", "for the bottom pin");
  await w.scroll(w.list.scrollHeight);
  await w.scroll(w.list.scrollHeight);
  assert.deepEqual(w.sent, ["away", "row:13", "row:12", "newest"]);
  assert.equal(w.list.getAttribute("data-reader-place"), "newest");
  await w.end();
});

test("rows pouring in below a reader who stays leave them at the newest, whatever a scroll event then finds", async () => {
  const w = startWatch();
  await w.scroll();
  // Five rows land before the pin brings the list down; a scroll event comes
  // in between (the list keeping its top row while rows leave the top).
  w.landBelow(21, 25);
  w.leaveTop(3);
  await w.scroll();
  assert.ok(w.below() > 80);
  assert.deepEqual(w.sent, [], "not away");
  // The pin brings the list down; more rows come, and then the reader leaves.
  await w.scroll(w.list.scrollHeight);
  w.landBelow(26, 30);
  await w.scroll();
  assert.deepEqual(w.sent, []);
  w.wheel();
  await w.scroll(w.list.scrollTop - 300);
  assert.equal(w.sent[0], "away", "the reader's own scroll up");
  await w.end();
});

test("while rows change, only the reader's own move leaves the newest row", async () => {
  const w = startWatch();
  // A list placed with no scroll event of its own; a batch of rows replaces
  // the ones the reader saw, and the scroll event that comes with it finds
  // the list far above its end.
  w.leaveTop(20);
  w.landBelow(21, 40);
  await w.scroll(0);
  assert.ok(w.below() > 1000);
  assert.deepEqual(w.sent, [], "rows arriving are not the reader leaving");
  assert.equal(w.list.getAttribute("data-reader-place"), "newest", "for the bottom pin");
  // A key typed into the composer moves no list.
  w.landBelow(41, 42);
  w.key(w.doc.getElementById("composer"));
  await w.scroll(0);
  assert.deepEqual(w.sent, []);
  // The pin brings the list down; the reader turns the wheel while rows land.
  await w.scroll(w.list.scrollHeight);
  w.landBelow(43, 50);
  w.wheel();
  await w.scroll(w.list.scrollTop - 300);
  assert.deepEqual(w.sent, ["away", "row:36"]);
  // Back at the bottom, a key on the page (PageUp) with rows landing.
  await w.scroll(w.list.scrollHeight);
  w.landBelow(51, 52);
  w.key();
  await w.scroll(w.list.scrollTop - 500);
  assert.deepEqual(w.sent.slice(2), ["newest", "away", "row:42"]);
  await w.end();
});

test("a reader who scrolled up is not brought back by the list passing the row that was newest", async () => {
  const w = startWatch();
  await w.scroll();
  w.wheel();
  await w.scroll(w.list.scrollTop - 300);
  assert.deepEqual(w.sent, ["away", "row:14"]);
  // Rows land below; the list held on the reader's rows drops its top rows,
  // which brings the row that was newest (20) to the view's bottom.
  w.landBelow(21, 30);
  w.leaveTop(3);
  await w.scroll();
  assert.equal(w.below(), 1000);
  assert.deepEqual(w.sent, ["away", "row:14", "row:17"], "still away");
  await w.end();
});

test("a program moving the list towards older rows has its reader away", async () => {
  const w = startWatch();
  await w.scroll();
  await w.scroll(0);
  assert.deepEqual(w.sent, ["away", "row:1"]);
  await w.end();
});

test("a list that stops short of the newest rows has its reader away", async () => {
  const w = startWatch();
  const line = w.doc.createElement("div");
  line.id = "chat-scroll-bottom-sentinel";
  w.list.appendChild(line);
  await w.scroll();
  assert.equal(w.sent[0], "away");
  await w.end();
});

test("nothing before the list is placed, nor after the stop", async () => {
  const w = startWatch({ placed: false });
  await w.scroll(0);
  assert.deepEqual(w.sent, []);
  w.list.setAttribute("data-initial-scrolled", "1");
  await w.end();
  await w.scroll(0);
  assert.deepEqual(w.sent, []);
  assert.equal(w.win.__chatReaderPlaceWatch, undefined);
});
