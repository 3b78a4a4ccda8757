// The watch on the message list's top in a jsdom page: when it asks for
// older messages, how it keeps the reader's place while they land, and how
// the native side's answers re-arm or end it. jsdom has no layout: the tests
// give the list its sizes and the top line its place, and play the frames.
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

// A chat list of `height` px holding the top line; the watch runs with a
// channel whose native end the test holds.
function startWatch({ height = 1000, placed = true } = {}) {
  const dom = new JSDOM(
    `<!DOCTYPE html><body><div id="chat-messages-scroll"><div id="chat-scroll-top-sentinel"></div>` +
      `<div class="row">a</div></div></body>`,
    { runScripts: "outside-only" },
  );
  const win = dom.window;
  const doc = win.document;
  let frames = [];
  win.requestAnimationFrame = (fn) => frames.push(fn);
  const list = doc.getElementById("chat-messages-scroll");
  const size = { height };
  Object.defineProperty(list, "scrollHeight", { get: () => size.height, configurable: true });
  Object.defineProperty(list, "scrollTop", { value: 0, writable: true, configurable: true });
  if (placed) list.setAttribute("data-initial-scrolled", "1");
  // The top line is in view unless moved above the list.
  const sentinel = () => doc.getElementById("chat-scroll-top-sentinel");
  const place = { visible: true };
  const rect = (top, bottom) => ({ top, bottom, left: 0, right: 0, width: 0, height: bottom - top });
  list.getBoundingClientRect = () => rect(100, 500);
  sentinel().getBoundingClientRect = () => (place.visible ? rect(100, 101) : rect(-400, -399));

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
  const scroll = (top) => {
    list.scrollTop = top;
    list.dispatchEvent(new win.Event("scroll"));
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
  // Older rows land above: the list grows and its children change.
  const land = async (px) => {
    size.height += px;
    list.insertBefore(doc.createElement("div"), list.children[1]);
    await settle();
  };
  return { win, doc, list, sent, answer, scroll, frame, land, place, size, finished };
}

test("asks once the list is placed and its top line is in view, and only once", async () => {
  const unplaced = startWatch({ placed: false });
  unplaced.scroll(0);
  assert.deepEqual(unplaced.sent, [], "not before the first pin");

  const w = startWatch();
  w.place.visible = false;
  w.scroll(300);
  assert.deepEqual(w.sent, [], "the top line is above the view");
  w.place.visible = true;
  w.scroll(0);
  w.scroll(0);
  assert.deepEqual(w.sent, ["older"]);
});

test("keeps the distance from the bottom while rows land, then asks again after the answer", async () => {
  const w = startWatch({ height: 1000 });
  w.scroll(20);
  assert.deepEqual(w.sent, ["older"]);
  w.scroll(10); // the reader moves on before anything lands
  await w.land(1500);
  assert.equal(w.list.scrollTop, 1510, "the same 990 px from the bottom");

  w.answer({ done: true, grown: true, more: false });
  await w.frame(3);
  assert.equal(w.list.scrollTop, 1510);
  w.place.visible = false;
  w.scroll(700);
  await w.land(100);
  assert.equal(w.list.scrollTop, 700, "answered: rows landing later move nothing");
  w.place.visible = true;
  w.scroll(0);
  assert.deepEqual(w.sent, ["older", "older"]);
});

test("an announced growth is waited for before the place is let go", async () => {
  const w = startWatch({ height: 1000 });
  w.scroll(0);
  w.answer({ done: true, grown: true, more: false });
  await w.frame(5);
  await w.land(800);
  await w.frame(3);
  assert.equal(w.list.scrollTop, 800, "kept for rows that came after the answer");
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

test("a stop ends the watch", async () => {
  const w = startWatch();
  w.answer({ stop: true });
  await w.finished;
  assert.equal(w.win.__chatListTopWatch, undefined);
  w.scroll(0);
  assert.deepEqual(w.sent, []);
});
