// The composer's autosize script in a jsdom page. jsdom has no layout and no
// frames: the tests give the text area its sizes and play the animation
// frames by hand.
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

// A page whose frames run only when the test says so. Scripts run as the host
// runs them: the body of an async function taking the channel.
function startPage(body = "") {
  const dom = new JSDOM(`<!DOCTYPE html><body>${body}</body>`, { runScripts: "outside-only" });
  const win = dom.window;
  let frames = [];
  win.requestAnimationFrame = (fn) => frames.push(fn);
  const run = (source) => win.eval(`(async function (veltra) {\n${source}\n})(null)`);
  const frame = (count = 1) => {
    for (let i = 0; i < count; ++i) {
      const due = frames;
      frames = [];
      due.forEach((fn) => fn());
    }
  };
  return { win, doc: win.document, run, frame };
}

describe("composer autosize", () => {
  function composerPage(scrollHeight, clientHeight = 0) {
    const page = startPage(`<textarea id="chat-composer-input"></textarea><textarea id="other"></textarea>`);
    const input = page.doc.getElementById("chat-composer-input");
    Object.defineProperty(input, "clientHeight", { get: () => clientHeight, configurable: true });
    const measured = { count: 0 };
    Object.defineProperty(input, "scrollHeight", {
      get: () => {
        measured.count++;
        return scrollHeight.value;
      },
      configurable: true,
    });
    return { ...page, input, measured };
  }
  const type = (page, el) => el.dispatchEvent(new page.win.Event("input", { bubbles: true }));

  const cases = [
    { name: "one short line keeps its height", scrollHeight: 22, height: "22px", overflowY: "hidden" },
    { name: "a reported 0 counts as one line", scrollHeight: 0, height: "22px", overflowY: "hidden" },
    { name: "ten lines fit", scrollHeight: 220, height: "220px", overflowY: "hidden" },
    { name: "fifteen lines stop at 220 px and scroll", scrollHeight: 330, height: "220px", overflowY: "auto" },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const page = composerPage({ value: c.scrollHeight });
      await page.run(script("composer_autosize.js"));
      type(page, page.input);
      page.frame();
      assert.equal(page.input.style.height, c.height);
      assert.equal(page.input.style.overflowY, c.overflowY);
    });
  }

  test("a box taller than one row shrinks to a shorter text", async () => {
    const page = composerPage({ value: 44 }, 110);
    page.input.style.height = "110px";
    const heights = [];
    const style = page.input.style;
    await page.run(script("composer_autosize.js"));
    type(page, page.input);
    heights.push(style.height);
    page.frame();
    heights.push(style.height);
    assert.deepEqual(heights, ["110px", "44px"]);
  });

  test("a one-row box whose text still fits is left as it is", async () => {
    const page = composerPage({ value: 22 }, 22);
    page.input.style.height = "22px";
    page.input.style.overflowY = "hidden";
    await page.run(script("composer_autosize.js"));
    let writes = 0;
    const style = page.input.style;
    const set = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(style), "height")?.set;
    if (set) {
      Object.defineProperty(style, "height", {
        get: () => "22px",
        set: (v) => {
          writes++;
          set.call(style, v);
        },
        configurable: true,
      });
    }
    type(page, page.input);
    page.frame();
    assert.equal(writes, 0, "no write, so no layout of the column");
    assert.equal(page.measured.count, 1);
  });

  test("keys measure in the next frame, once however many came before it", async () => {
    const lines = { value: 44 };
    const page = composerPage(lines);
    await page.run(script("composer_autosize.js"));
    type(page, page.input);
    lines.value = 66;
    type(page, page.input);
    assert.equal(page.measured.count, 0, "no layout inside the input event");
    assert.equal(page.input.style.height, "");
    page.frame();
    assert.equal(page.measured.count, 1);
    assert.equal(page.input.style.height, "66px");
    page.frame();
    assert.equal(page.measured.count, 1, "a frame without keys measures nothing");
    type(page, page.input);
    page.input.remove();
    page.frame();
    assert.equal(page.measured.count, 1, "a text area gone before its frame is left alone");
  });

  test("installs once, only for the composer, and publishes the function", async () => {
    const page = composerPage({ value: 330 });
    const added = [];
    const original = page.doc.addEventListener.bind(page.doc);
    page.doc.addEventListener = (type, ...rest) => {
      added.push(type);
      return original(type, ...rest);
    };
    await page.run(script("composer_autosize.js"));
    await page.run(script("composer_autosize.js"));
    assert.deepEqual(added, ["input"]);
    const other = page.doc.getElementById("other");
    type(page, other);
    page.frame();
    assert.equal(other.style.height, "");
    page.win.__composerAutosize(page.input);
    assert.equal(page.input.style.height, "220px");
    page.win.__composerAutosize(null);
  });
});
