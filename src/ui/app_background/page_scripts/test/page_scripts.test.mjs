// The root's and the shell's page scripts in a jsdom page. jsdom has no
// layout: the tests give elements and the window the sizes they need.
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

// A page, and a way to run a script there as the host does: as the body of
// an async function whose parameter is the channel.
function startPage(body = "") {
  const dom = new JSDOM(`<!DOCTYPE html><body>${body}</body>`, { runScripts: "outside-only" });
  const win = dom.window;
  const run = (source) => win.eval(`(async function (veltra) {\n${source}\n})(null)`);
  const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
  return { win, doc: win.document, run, flush };
}

// Counts listeners added to a target from now on.
function countListeners(target) {
  const added = [];
  const original = target.addEventListener.bind(target);
  target.addEventListener = (type, ...rest) => {
    added.push(type);
    return original(type, ...rest);
  };
  return added;
}

function withScrollSize(el, { scrollHeight, clientHeight, scrollTop = 0 }) {
  Object.defineProperty(el, "scrollHeight", { value: scrollHeight, configurable: true });
  Object.defineProperty(el, "clientHeight", { value: clientHeight, configurable: true });
  Object.defineProperty(el, "scrollTop", { value: scrollTop, writable: true, configurable: true });
}

describe("sticky bottom", () => {
  const listPage = () => {
    const page = startPage(
      `<div id="chat-messages-scroll"><img id="in"></div><div id="other"><img id="out"></div>`
    );
    const scroller = page.doc.getElementById("chat-messages-scroll");
    withScrollSize(scroller, { scrollHeight: 1000, clientHeight: 200, scrollTop: 800 });
    return { ...page, scroller };
  };
  const scrollTo = (page, el, top) => {
    el.scrollTop = top;
    el.dispatchEvent(new page.win.Event("scroll"));
  };
  const load = (page, id) => page.doc.getElementById(id).dispatchEvent(new page.win.Event("load"));

  test("installs once", async () => {
    const page = listPage();
    const added = countListeners(page.doc);
    await page.run(script("sticky_bottom.js"));
    await page.run(script("sticky_bottom.js"));
    assert.deepEqual(added, ["scroll", "load"]);
  });

  test("a scroller without the attribute counts as pinned", async () => {
    const page = listPage();
    await page.run(script("sticky_bottom.js"));
    page.scroller.scrollTop = 100;
    load(page, "in");
    assert.equal(page.scroller.scrollTop, 1000);
    page.scroller.scrollTop = 100;
    load(page, "out");  // media outside the message list
    assert.equal(page.scroller.scrollTop, 100);
  });

  test("media loading pins the list by the place watch's word where it runs", async () => {
    // [data-reader-place, data-user-pinned, pinned after a load]
    for (const [place, userPinned, pins] of [
      ["newest", "0", true],
      ["away", "1", false],
      [null, "0", false],
      [null, "1", true],
    ]) {
      const page = listPage();
      await page.run(script("sticky_bottom.js"));
      if (place) page.scroller.setAttribute("data-reader-place", place);
      page.scroller.setAttribute("data-user-pinned", userPinned);
      page.scroller.scrollTop = 100;
      load(page, "in");
      assert.equal(page.scroller.scrollTop, pins ? 1000 : 100, `${place} ${userPinned}`);
    }
  });

  test("80 px from the bottom writes 0, and only a change is written", async () => {
    const page = listPage();
    await page.run(script("sticky_bottom.js"));
    const writes = [];
    const setAttribute = page.scroller.setAttribute.bind(page.scroller);
    page.scroller.setAttribute = (name, value) => {
      writes.push(value);
      setAttribute(name, value);
    };
    for (const [top, pinned] of [[800, "1"], [721, "1"], [720, "0"], [600, "0"], [0, "0"], [790, "1"]]) {
      scrollTo(page, page.scroller, top);
      assert.equal(page.scroller.getAttribute("data-user-pinned"), pinned, `scrollTop ${top}`);
    }
    assert.deepEqual(writes, ["1", "0", "1"]);

    // Unpinned: loading media leaves the position alone.
    scrollTo(page, page.scroller, 300);
    load(page, "in");
    assert.equal(page.scroller.scrollTop, 300);

    // Other scrollers are not the message list.
    const other = page.doc.getElementById("other");
    withScrollSize(other, { scrollHeight: 1000, clientHeight: 200 });
    scrollTo(page, other, 0);
    assert.equal(other.getAttribute("data-user-pinned"), null);
  });
});

describe("lazy embed", () => {
  // Observers that report only when a test tells them to.
  function withObservers(win) {
    const observers = [];
    win.IntersectionObserver = class {
      constructor(callback, options) {
        Object.assign(this, { callback, options, observed: new Set() });
        observers.push(this);
      }
      observe(el) { this.observed.add(el); }
      unobserve(el) { this.observed.delete(el); }
      report(el, isIntersecting) { this.callback([{ target: el, isIntersecting }], this); }
    };
    return observers;
  }
  const embed = (src, extra = "") => `<iframe data-src="${src}" ${extra}></iframe>`;

  test("installs once, one observer per scroll root", async () => {
    const page = startPage(
      `<div id="chat-messages-scroll">${embed("https://v.test/a")}${embed("https://v.test/b")}</div>` +
        embed("https://v.test/c") + `<iframe src="https://v.test/plain"></iframe>`
    );
    const observers = withObservers(page.win);
    await page.run(script("lazy_embed.js"));
    await page.run(script("lazy_embed.js"));
    assert.equal(observers.length, 2);
    const [list, viewport] = [
      observers.find((o) => o.options.root),
      observers.find((o) => !o.options.root),
    ];
    assert.equal(list.options.root.id, "chat-messages-scroll");
    assert.equal(list.options.rootMargin, "600px 0px");
    assert.equal(viewport.options.rootMargin, "600px 0px");
    assert.equal(list.observed.size, 2);
    assert.deepEqual([...viewport.observed].map((el) => el.dataset.src), ["https://v.test/c"]);
  });

  test("an embed that autoplayed once comes back with autoplay=0", async () => {
    const src = "https://v.test/embed/x?autoplay=1&mute=0";
    const page = startPage(`<div id="chat-messages-scroll">${embed(src, "data-autoplay-once")}</div>`);
    const observers = withObservers(page.win);
    await page.run(script("lazy_embed.js"));
    const frame = page.doc.querySelector("iframe");
    const [observer] = observers;

    observer.report(frame, true);
    assert.equal(frame.getAttribute("src"), src);
    assert.equal(frame.hasAttribute("data-autoplay-once"), false);
    assert.equal(frame.dataset.src, "https://v.test/embed/x?autoplay=0&mute=0");
    await page.flush();
    assert.ok(observer.observed.has(frame), "the rewritten data-src keeps it observed");

    observer.report(frame, false);  // scrolled beyond the margin: unloaded
    assert.equal(frame.hasAttribute("src"), false);
    observer.report(frame, true);
    assert.equal(frame.getAttribute("src"), "https://v.test/embed/x?autoplay=0&mute=0");
  });

  test("follows embeds that come, go and lose their address", async () => {
    const page = startPage(`<div id="chat-messages-scroll"></div>`);
    const observers = withObservers(page.win);
    await page.run(script("lazy_embed.js"));
    const list = page.doc.getElementById("chat-messages-scroll");
    list.insertAdjacentHTML("beforeend", `<div class="row">${embed("https://v.test/1")}</div>`);
    await page.flush();
    const observer = observers.find((o) => o.options.root);
    const frame = list.querySelector("iframe");
    assert.ok(observer.observed.has(frame));

    frame.removeAttribute("data-src");
    await page.flush();
    assert.equal(observer.observed.has(frame), false);
    frame.setAttribute("data-src", "https://v.test/2");
    await page.flush();
    assert.ok(observer.observed.has(frame));

    list.querySelector(".row").remove();
    await page.flush();
    assert.equal(observer.observed.size, 0);
  });

  test("a page without intersection observers leaves the flag clear", async () => {
    const page = startPage(embed("https://v.test/a"));
    delete page.win.IntersectionObserver;
    await page.run(script("lazy_embed.js"));
    assert.equal(page.win.__appLazyEmbedInstalledV3, false);
  });
});

describe("keyboard inset", () => {
  function sizedPage({ innerHeight = 900, viewport = { height: 900, offsetTop: 0, scale: 1 } } = {}) {
    const page = startPage();
    Object.defineProperty(page.win, "innerHeight", { value: innerHeight, writable: true, configurable: true });
    if (viewport) page.win.visualViewport = Object.assign(new page.win.EventTarget(), viewport);
    const root = page.doc.documentElement;
    const vars = () => ({
      kb: root.style.getPropertyValue("--kb-inset"),
      safe: root.style.getPropertyValue("--safe-area-bottom-effective"),
    });
    return { ...page, vars };
  }

  test("installs once and a desktop window changes nothing", async () => {
    const page = sizedPage();
    const added = countListeners(page.win);
    await page.run(script("keyboard_inset.js"));
    await page.run(script("keyboard_inset.js"));
    assert.deepEqual(added, ["resize", "orientationchange"]);
    assert.deepEqual(page.vars(), { kb: "", safe: "" });
    page.win.dispatchEvent(new page.win.Event("resize"));
    assert.deepEqual(page.vars(), { kb: "", safe: "" });
  });

  test("a gap of 80 px is no keyboard, 81 px is", async () => {
    const page = sizedPage();
    await page.run(script("keyboard_inset.js"));
    const vv = page.win.visualViewport;
    for (const [height, offsetTop, expected] of [
      [820, 0, { kb: "", safe: "" }],
      [819, 0, { kb: "81px", safe: "0px" }],
      [600, 40.4, { kb: "260px", safe: "0px" }],
      [900, 0, { kb: "", safe: "" }],
    ]) {
      Object.assign(vv, { height, offsetTop });
      vv.dispatchEvent(new page.win.Event("resize"));
      assert.deepEqual(page.vars(), expected, `viewport ${height} at ${offsetTop}`);
    }
    // Zoomed in: the viewport gap does not count.
    Object.assign(vv, { height: 500, scale: 1.5 });
    vv.dispatchEvent(new page.win.Event("scroll"));
    assert.deepEqual(page.vars(), { kb: "", safe: "" });
  });

  test("a window that shrinks by more than 80 px drops the safe area only", async () => {
    const page = sizedPage({ viewport: null });
    await page.run(script("keyboard_inset.js"));
    page.win.innerHeight = 819;
    page.win.dispatchEvent(new page.win.Event("resize"));
    assert.deepEqual(page.vars(), { kb: "", safe: "0px" });
    page.win.innerHeight = 820;
    page.win.dispatchEvent(new page.win.Event("resize"));
    assert.deepEqual(page.vars(), { kb: "", safe: "" });
  });
});
