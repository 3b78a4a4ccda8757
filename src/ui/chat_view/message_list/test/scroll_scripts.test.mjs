// The message list's scroll scripts in a jsdom page. jsdom has no layout and
// no frames: the tests give the list its sizes and play the animation frames
// and timers by hand.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");

const script = (name) => readFileSync(path.join(here, "../page", name), "utf8");

// A page whose frames and timers run only when the test says so. Scripts run
// as the host runs them: the body of an async function taking the channel.
function startPage(body = "") {
  const dom = new JSDOM(`<!DOCTYPE html><body>${body}</body>`, { runScripts: "outside-only" });
  const win = dom.window;
  let frames = [];
  let timers = [];
  let now = 0;
  win.requestAnimationFrame = (fn) => frames.push(fn);
  win.setTimeout = (fn, ms) => timers.push({ at: now + (ms ?? 0), fn });
  const run = (source) => win.eval(`(async function (veltra) {\n${source}\n})(null)`);
  const frame = (count = 1) => {
    for (let i = 0; i < count; ++i) {
      const due = frames;
      frames = [];
      due.forEach((fn) => fn());
    }
  };
  // Moves the page clock, running each timer at its time.
  const advance = (ms) => {
    const end = now + ms;
    for (;;) {
      timers.sort((a, b) => a.at - b.at);
      if (!timers.length || timers[0].at > end) break;
      const t = timers.shift();
      now = t.at;
      t.fn();
    }
    now = end;
  };
  return { win, doc: win.document, run, frame, advance };
}

function sizeList(el, { scrollHeight, clientHeight, scrollTop = 0 }) {
  Object.defineProperty(el, "scrollHeight", { value: scrollHeight, configurable: true });
  Object.defineProperty(el, "clientHeight", { value: clientHeight, configurable: true });
  el.scrollTop = scrollTop;
}

// jsdom clamps nothing: scrollTop is a plain writable number here.
function listPage() {
  const page = startPage(`<div id="chat-messages-scroll"></div>`);
  const list = page.doc.getElementById("chat-messages-scroll");
  Object.defineProperty(list, "scrollTop", { value: 0, writable: true, configurable: true });
  return { ...page, list };
}

describe("bottom pin", () => {
  // `away`: the reader's last scroll left the list 80 px or more up
  // (data-user-pinned "0"); without it the reader never moved the list.
  const cases = [
    { name: "first run pins from the top", initial: false, scrollTop: 0, pinned: true },
    { name: "first run pins a reader far up", initial: false, scrollTop: 100, away: true, pinned: true },
    { name: "79 px from the bottom pins", initial: true, scrollTop: 721, away: true, pinned: true },
    { name: "80 px from the bottom stays", initial: true, scrollTop: 720, away: true, pinned: false },
    { name: "a reader far up stays", initial: true, scrollTop: 100, away: true, pinned: false },
    // Placed while it held a few rows (or none): its first page came since.
    { name: "a list placed while short pins as it grows", initial: true, scrollTop: 0, pinned: true },
    // The place watch's word stands over the last scroll's: a scroll event
    // seen while rows poured in below a reader at the bottom.
    { name: "at the newest by the place watch pins", initial: true, scrollTop: 100, away: true, place: "newest", pinned: true },
    { name: "away by the place watch stays", initial: true, scrollTop: 100, place: "away", pinned: false },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const page = listPage();
      sizeList(page.list, { scrollHeight: 1000, clientHeight: 200, scrollTop: c.scrollTop });
      if (c.initial) page.list.setAttribute("data-initial-scrolled", "1");
      if (c.away) page.list.setAttribute("data-user-pinned", "0");
      if (c.place) page.list.setAttribute("data-reader-place", c.place);
      await page.run(script("bottom_pin.js"));
      page.frame();
      assert.equal(page.list.scrollTop, c.scrollTop, "nothing before the second frame");
      page.frame();
      assert.equal(page.list.scrollTop, c.pinned ? 1000 : c.scrollTop);
      assert.equal(page.list.getAttribute("data-initial-scrolled"), "1");
    });
  }

  test("no list: nothing happens", async () => {
    const page = startPage();
    await page.run(script("bottom_pin.js"));
    page.frame(2);
    assert.equal(page.doc.getElementById("chat-messages-scroll"), null);
  });

  // A view left before the frames came: the next view's list is its own.
  for (const [name, run] of [
    ["the bottom pin", () => script("bottom_pin.js")],
    ["Home's place", () => "const savedOffset = 0;\n" + script("home_scroll_restore.js")],
  ]) {
    test(`${name} leaves the list of the view that came next alone`, async () => {
      const page = listPage();
      await page.run(run());
      page.list.remove();
      const next = page.doc.createElement("div");
      next.id = "chat-messages-scroll";
      page.doc.body.appendChild(next);
      sizeList(next, { scrollHeight: 1000, clientHeight: 200, scrollTop: 500 });
      page.frame(3);
      assert.equal(next.scrollTop, 500);
      assert.equal(next.getAttribute("data-initial-scrolled"), null);
    });
  }
});

describe("home scroll restore", () => {
  const restore = (offset) => `const savedOffset = ${JSON.stringify(offset)};\n` + script("home_scroll_restore.js");
  const cases = [
    { name: "a saved offset", offset: 300, expected: 300 },
    { name: "0 goes to the top", offset: 0, expected: 0 },
    { name: "-1 goes to the bottom", offset: -1, expected: 1000 },
    { name: "none goes to the bottom", offset: null, expected: 1000 },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const page = listPage();
      sizeList(page.list, { scrollHeight: 1000, clientHeight: 200, scrollTop: 500 });
      page.list.setAttribute("data-initial-scrolled", "1");
      await page.run(restore(c.offset));
      page.frame(2);
      assert.equal(page.list.scrollTop, c.expected);
      assert.equal(page.list.getAttribute("data-initial-scrolled"), "1");
    });
  }

  test("no list: nothing happens", async () => {
    const page = startPage();
    await page.run(restore(10));
    page.frame(2);
  });

  // A list that clamps its offset as a browser's does, and whose content can grow.
  function growingList(scrollHeight) {
    const page = startPage(`<div id="chat-messages-scroll"></div>`);
    const list = page.doc.getElementById("chat-messages-scroll");
    let top = 0;
    let height = scrollHeight;
    Object.defineProperty(list, "clientHeight", { value: 200, configurable: true });
    Object.defineProperty(list, "scrollHeight", { get: () => height, configurable: true });
    Object.defineProperty(list, "scrollTop", {
      get: () => top,
      set: (v) => (top = Math.max(0, Math.min(v, height - 200))),
      configurable: true,
    });
    return { ...page, list, grow: (to) => (height = to) };
  }

  test("a place past the end is reached as the lines above it grow", async () => {
    const page = growingList(1000);
    await page.run(restore(900));
    page.frame(2);
    assert.equal(page.list.scrollTop, 800, "as far as the list goes");
    assert.equal(page.list.getAttribute("data-initial-scrolled"), "1");
    page.grow(1050);
    page.frame();
    assert.equal(page.list.scrollTop, 850);
    page.grow(1400);
    page.frame();
    assert.equal(page.list.scrollTop, 900);
    page.grow(1600);
    page.list.scrollTop = 100;
    page.frame(3);
    assert.equal(page.list.scrollTop, 100, "once reached, the list is the user's");
  });

  test("the bottom is kept as older lines come above the first screen's", async () => {
    const page = growingList(1000);
    await page.run(restore(null));
    page.frame(2);
    assert.equal(page.list.scrollTop, 800);
    page.grow(3000);
    page.frame();
    assert.equal(page.list.scrollTop, 2800, "still at the bottom");
  });

  test("the bottom is kept past two seconds while the first screen's older lines are still to come", async () => {
    const page = growingList(1000);
    const sentinel = page.doc.createElement("div");
    sentinel.setAttribute("data-first-screen", "1");
    page.list.appendChild(sentinel);
    await page.run(restore(null));
    page.frame(2);
    page.advance(5000);
    sentinel.remove();  // the older lines' batch: the sentinel's mark goes
    page.grow(3000);
    page.frame();
    assert.equal(page.list.scrollTop, 2800, "still at the bottom");
    page.advance(2000);
    page.grow(3400);
    page.frame(2);
    assert.equal(page.list.scrollTop, 2800, "two seconds after they came, the list is the user's");
  });

  const stops = [
    { name: "the user's wheel", act: (page) => page.list.dispatchEvent(new page.win.Event("wheel")) },
    { name: "two seconds", act: (page) => page.advance(2000) },
    { name: "a scroll it did not make", act: (page) => page.list.dispatchEvent(new page.win.Event("scroll")) },
    { name: "a hold on a message", act: (page) => page.list.setAttribute("data-target-hold", "1") },
  ];
  for (const [c, offset] of stops.flatMap((c) => [[c, 900], [c, null]])) {
    test(`following the growing list to ${offset === null ? "its bottom" : "a place"} stops at ${c.name}`, async () => {
      const page = growingList(1000);
      await page.run(restore(offset));
      page.frame(2);
      page.list.scrollTop = 300;
      c.act(page);
      page.grow(1400);
      page.frame(3);
      assert.equal(page.list.scrollTop, 300);
    });
  }
});

describe("scroll to target", () => {
  const target = (id) => `const targetId = ${JSON.stringify(id)};\n` + script("scroll_to_target.js");
  // The row appears `ms` after the script starts; returns what scrolled.
  async function insertAfter(ms, attribute = "data-server-msg-id") {
    const page = listPage();
    const scrolled = [];
    page.win.HTMLElement.prototype.scrollIntoView = function (options) {
      scrolled.push({ id: this.id, options: JSON.parse(JSON.stringify(options)) });
    };
    await page.run(target("4294967297"));
    page.frame();
    page.advance(ms - 1);
    const row = page.doc.createElement("div");
    row.id = "row";
    row.setAttribute(attribute, "4294967297");
    page.list.appendChild(row);
    page.advance(2000);
    return { scrolled, row, list: page.list };
  }

  test("a row inserted at 600 ms is found and tinted, and the list counts as placed", async () => {
    const { scrolled, row, list } = await insertAfter(600);
    assert.deepEqual(scrolled, [{ id: "row", options: { behavior: "smooth", block: "center" } }]);
    assert.equal(row.style.backgroundColor, "rgba(255, 176, 46, 0.3)");
    assert.equal(list.getAttribute("data-initial-scrolled"), "1");
  });

  test("the local id attribute is looked up too", async () => {
    const { scrolled } = await insertAfter(0, "data-msg-id");
    assert.equal(scrolled.length, 1);
  });

  test("a row inserted at 1,050 ms is not", async () => {
    const { scrolled, row, list } = await insertAfter(1050);
    assert.deepEqual(scrolled, []);
    assert.equal(row.style.backgroundColor, "");
    assert.equal(list.getAttribute("data-initial-scrolled"), null);
  });

  test("nothing is looked up before the frame", async () => {
    const page = listPage();
    const row = page.doc.createElement("div");
    row.setAttribute("data-msg-id", "7");
    page.list.appendChild(row);
    let scrolled = 0;
    page.win.HTMLElement.prototype.scrollIntoView = () => ++scrolled;
    await page.run(target("7"));
    assert.equal(scrolled, 0);
    page.frame();
    assert.equal(scrolled, 1);
  });
});
