// The watch on the message list's ends in a jsdom page: when it asks for
// older or newer rows, how it keeps the reader's row in place while rows land
// and leave above and below, and how the native side's answers re-arm or end
// it. jsdom has no layout: the fixture lays the list out itself (rows of
// 100 px unless a row says its own height, lines of 1 px, the list 400 px
// tall at y 100) and plays the frames. The engine's own scroll moves the list
// without the setter; the setter and scrollBy count what the script wrote.
// Where the engine composites it scrolls on a thread of its own: a step it
// has taken may not show in scrollTop yet, and a write to scrollTop drops
// it, as that engine does, where a scrollBy adds to it. A list that gets
// shorter than its scroll has its scroll pulled back to its new end at the
// next layout, as the engine does.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");
const source = readFileSync(path.join(here, "../page/list_top_watch.js"), "utf8");

const settle = () => new Promise((resolve) => setImmediate(resolve));
const ROW = 100;
const LIST_TOP = 100;
const VIEW = 400;

// A list of rows `first`..`last` (data-msg-id), with its top line and, when
// `bottom`, its bottom line; the watch runs with a channel whose native end
// the test holds.
function startWatch({ first = 1, last = 20, placed = true, bottom = false } = {}) {
  const dom = new JSDOM(`<!DOCTYPE html><body><div id="chat-messages-scroll"></div></body>`, {
    runScripts: "outside-only",
  });
  const win = dom.window;
  const doc = win.document;
  let frames = [];
  win.requestAnimationFrame = (fn) => frames.push(fn);
  const list = doc.getElementById("chat-messages-scroll");
  const line = (id) => {
    const el = doc.createElement("div");
    el.id = id;
    return el;
  };
  const row = (n, h) => {
    const el = doc.createElement("div");
    el.setAttribute("data-msg-id", String(n));
    if (h !== undefined) el.setAttribute("data-h", String(h));
    return el;
  };
  list.appendChild(line("chat-scroll-top-sentinel"));
  for (let n = first; n <= last; ++n) list.appendChild(row(n));
  if (bottom) list.appendChild(line("chat-scroll-bottom-sentinel"));

  const height = (el) => (el.hasAttribute("data-h") ? Number(el.getAttribute("data-h")) : el.hasAttribute("data-msg-id") ? ROW : 1);
  const contentHeight = () => [...list.children].reduce((sum, el) => sum + height(el), 0);
  let top = 0;
  let unseen = 0;
  const writes = [];
  const clamp = (value) => Math.max(0, Math.min(value, contentHeight() - VIEW));
  Object.defineProperty(list, "scrollHeight", { get: contentHeight, configurable: true });
  Object.defineProperty(list, "clientHeight", { get: () => VIEW, configurable: true });
  const layout = () => {
    top = clamp(top);
  };
  Object.defineProperty(list, "scrollTop", {
    get: () => {
      layout();
      return top;
    },
    set: (value) => {
      writes.push(value);
      top = clamp(value);
      unseen = 0;
    },
    configurable: true,
  });
  list.scrollBy = (options) => {
    writes.push({ by: options.top, behavior: options.behavior });
    top = clamp(top + options.top);
  };
  const rect = (y, h) => ({ top: y, bottom: y + h, left: 0, right: 0, width: 0, height: h });
  win.Element.prototype.getBoundingClientRect = function () {
    if (this === list) return rect(LIST_TOP, VIEW);
    if (this.parentNode !== list) return rect(0, 0);
    layout();
    let y = LIST_TOP - top;
    for (let el = list.firstElementChild; el && el !== this; el = el.nextElementSibling) y += height(el);
    return rect(y, height(this));
  };
  if (placed) list.setAttribute("data-initial-scrolled", "1");

  const sent = [];
  const inbox = [];
  let waiting = null;
  const channel = {
    send: (value) => sent.push(value),
    recv: () =>
      new Promise((resolve) => {
        if (inbox.length) resolve(inbox.shift());
        else waiting = resolve;
      }),
  };
  const answer = (value) => {
    if (waiting) {
      const resolve = waiting;
      waiting = null;
      resolve(value);
    } else {
      inbox.push(value);
    }
  };
  win.__channel = channel;
  const finished = win.eval(`(async function (veltra) {\n${source}\n})(window.__channel)`);
  // The engine scrolls the list; its scroll event comes on the next frame,
  // so `wheel` leaves it to come later.
  const wheel = (to) => {
    top = clamp(to);
  };
  const scroll = (to) => {
    wheel(to);
    list.dispatchEvent(new win.Event("scroll"));
  };
  // A step the compositing engine has taken and not yet shown the page, and
  // its showing it, with its scroll event.
  const step = (by) => {
    unseen += by;
  };
  const shown = () => {
    scroll(top + unseen);
    unseen = 0;
  };
  const frame = async (count = 1) => {
    for (let i = 0; i < count; ++i) {
      await settle();
      const due = frames;
      frames = [];
      due.forEach((fn) => fn());
    }
    await settle();
  };
  const rowAt = (n) => list.querySelector(`[data-msg-id="${n}"]`);
  // Rows `from`..`to` land above the first row.
  const landAbove = async (from, to, h) => {
    const firstRow = list.querySelector("[data-msg-id]");
    for (let n = from; n <= to; ++n) list.insertBefore(row(n, h), firstRow);
    await settle();
  };
  // Rows `from`..`to` land below the last row.
  const landBelow = async (from, to) => {
    const after = doc.getElementById("chat-scroll-bottom-sentinel");
    for (let n = from; n <= to; ++n) list.insertBefore(row(n), after);
    await settle();
  };
  const leave = async (from, to) => {
    for (let n = from; n <= to; ++n) rowAt(n)?.remove();
    await settle();
  };
  // Where row `n` sits below the list's top.
  const y = (n) => rowAt(n).getBoundingClientRect().top - LIST_TOP;
  return {
    win,
    doc,
    list,
    sent,
    answer,
    scroll,
    wheel,
    step,
    shown,
    writes,
    frame,
    landAbove,
    landBelow,
    leave,
    y,
    finished,
  };
}

test("asks once the list is placed and an end line comes within two screens, one request at a time", async () => {
  const unplaced = startWatch({ placed: false });
  unplaced.scroll(0);
  assert.deepEqual(unplaced.sent, [], "not before the first pin");

  // 40 rows: the top line's bottom is 1 px into the content, the bottom line 4,001 px; a screen is 400 px.
  const w = startWatch({ last: 40, bottom: true });
  w.scroll(1600);
  w.scroll(802);
  assert.deepEqual(w.sent, [], "both lines are more than two screens away");
  w.scroll(801);
  w.scroll(0);
  assert.deepEqual(w.sent, ["older"], "asked once, two screens before the top");

  const down = startWatch({ last: 40, bottom: true });
  down.scroll(2800);
  assert.deepEqual(down.sent, []);
  down.scroll(2801);
  down.scroll(5000);
  assert.deepEqual(down.sent, ["newer"], "the bottom line of a list short of the newest rows");
  const newest = startWatch();
  newest.scroll(5000);
  assert.deepEqual(newest.sent, [], "no bottom line: the list ends at the newest row");
});

test("the reader's row stays put while the window moves either way", async () => {
  // Up: older rows land above, the far newer ones leave.
  const up = startWatch({ first: 51, last: 100, bottom: true });
  up.scroll(0);
  assert.deepEqual(up.sent, ["older"]);
  const before = up.y(51);
  await up.landAbove(1, 50);
  await up.leave(91, 100);
  assert.equal(up.y(51), before, "row 51 where it was");
  up.answer({ done: true, grown: true, more: false });
  await up.frame(4);
  assert.equal(up.y(51), before);
  up.scroll(0);
  assert.deepEqual(up.sent, ["older", "older"], "re-armed");

  // Down: newer rows land below, the far older ones leave.
  const down = startWatch({ first: 1, last: 50, bottom: true });
  down.scroll(5000);
  assert.deepEqual(down.sent, ["newer"]);
  const at = down.y(47);
  await down.landBelow(51, 100);
  await down.leave(1, 40);
  assert.equal(down.y(47), at, "row 47 where it was");
  down.answer({ done: true, grown: true, more: false });
  await down.frame(4);
  assert.equal(down.y(47), at);
});

test("messages arriving while the reader reads older rows move nothing; at the newest row the pins decide", async () => {
  const w = startWatch({ first: 1, last: 50 });
  w.scroll(1500);
  const before = w.y(20);
  // The window keeps its size: one row arrives below and the oldest leaves.
  await w.landBelow(51, 51);
  await w.leave(1, 1);
  assert.equal(w.y(20), before);

  const pinned = startWatch({ first: 1, last: 50 });
  pinned.scroll(5000);
  const top = pinned.list.scrollTop;
  await pinned.landBelow(51, 51);
  assert.equal(pinned.list.scrollTop, top, "left to the bottom pin");
});

test("an announced change is waited for before the request is let go", async () => {
  const w = startWatch({ first: 51, last: 100 });
  w.scroll(0);
  w.answer({ done: true, grown: true, more: false });
  await w.frame(5);
  const before = w.y(51);
  await w.landAbove(1, 50);
  await w.frame(3);
  assert.equal(w.y(51), before, "kept for rows that came after the answer");
});

test("with more to fetch it asks again while the top is in view; without, it waits for the reader", async () => {
  const w = startWatch();
  w.scroll(0);
  w.answer({ done: true, grown: false, more: true });
  await w.frame(3);
  assert.deepEqual(w.sent, ["older", "older"]);
  w.answer({ done: true, grown: false, more: false });
  await w.frame(3);
  assert.deepEqual(w.sent, ["older", "older"], "a failed or empty page is not asked for in a loop");
  w.list.dispatchEvent(new w.win.WheelEvent("wheel", { deltaY: -40, bubbles: true }));
  assert.deepEqual(w.sent, ["older", "older", "older"], "a wheel turn at the very top asks");
});

test("the engine's scroll is never written back: only rows landing above move it, by their exact height", async () => {
  const w = startWatch({ first: 1, last: 50 });
  w.scroll(1500);
  // A wheel step whose scroll event has not come yet, then changes that move
  // nothing in the content: a row below, a row's text, a change outside the list.
  w.wheel(1400);
  await w.landBelow(51, 51);
  w.list.querySelector('[data-msg-id="20"]').textContent = "edited";
  w.doc.body.appendChild(w.doc.createElement("div"));
  await settle();
  assert.equal(w.list.scrollTop, 1400, "the wheel's step stands");
  assert.deepEqual(w.writes, []);

  // Rows landing above during that step: the step stands and the rows' height is added.
  const before = w.y(16);
  await w.landAbove(-9, 0);
  assert.equal(w.list.scrollTop, 2400);
  assert.equal(w.y(16), before, "the row where the wheel put it");
  assert.deepEqual(w.writes, [{ by: 1000, behavior: "instant" }]);

  // The same where the engine composites: its step shows the page only after the rows landed.
  const c = startWatch({ first: 1, last: 50 });
  c.scroll(1500);
  const read = c.y(16);
  c.step(-100);
  await c.landAbove(-9, 0);
  c.shown();
  assert.equal(c.list.scrollTop, 2400, "the rows' height added to the wheel's step");
  assert.equal(c.y(16), read + 100);

  // Less than a pixel writes nothing; what adds up to one is taken along.
  const fine = startWatch({ first: 1, last: 50 });
  fine.scroll(1500);
  await fine.landAbove(-1, -1, 0.4);
  await fine.landAbove(-2, -2, 0.4);
  assert.deepEqual(fine.writes, [], "0.8 px in all");
  await fine.landAbove(-3, -3, 0.4);
  assert.equal(fine.writes.length, 1);
  assert.ok(Math.abs(fine.list.scrollTop - 1501.2) < 1e-9, String(fine.list.scrollTop));
});

test("rows leaving above that are taller than the list below the view leave the reader's row where it was", async () => {
  // 50 rows, the reader 600 px above the end: 3,000 px leave above, and the
  // list is then shorter than its scroll was.
  const w = startWatch({ first: 1, last: 50 });
  w.scroll(4000);
  const before = w.y(45);
  await w.leave(1, 30);
  assert.equal(w.y(45), before);
  assert.equal(w.list.scrollTop, 1000);
  // Then rows landing above and leaving again, as the window moves on.
  await w.landAbove(21, 30);
  await w.leave(21, 35);
  assert.equal(w.y(45), before);
});

test("a message being brought into view is left to its scroll", async () => {
  const w = startWatch({ first: 1, last: 50 });
  w.scroll(1500);
  w.list.setAttribute("data-target-moving", "1");
  const top = w.list.scrollTop;
  await w.landAbove(-9, 0);
  assert.equal(w.list.scrollTop, top);
});

test("a stop ends the watch", async () => {
  const w = startWatch();
  w.answer({ stop: true });
  await w.finished;
  assert.equal(w.win.__chatListTopWatch, undefined);
  w.scroll(0);
  assert.deepEqual(w.sent, []);
});
