// The page wake script in a jsdom page, run as the host runs a
// script: the body of an async function whose parameter is the channel.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");

const body = readFileSync(path.join(here, "../page/page_wake.js"), "utf8");
const withFlag = (flag) => `const wakeFlag = ${JSON.stringify(flag)};\n${body}`;

function startPage() {
  const dom = new JSDOM(`<!DOCTYPE html><body></body>`, { runScripts: "outside-only" });
  const win = dom.window;
  let hidden = true;
  Object.defineProperty(win.document, "hidden", { get: () => hidden, configurable: true });
  win.__setHidden = (value) => {
    hidden = value;
    win.document.dispatchEvent(new win.Event("visibilitychange"));
  };
  // Each evaluation gets a channel of its own; `finished` tells whether its
  // script returned (the host then closes the channel).
  const evaluate = (send, flag = "__outboxResumeWired") => {
    const channel = { sent: [], finished: false };
    win.__channel = { send: send ?? ((value) => channel.sent.push(value)) };
    win.eval(`(async function (veltra) {\n${withFlag(flag)}\n})(window.__channel)`).then(() => {
      channel.finished = true;
    });
    return channel;
  };
  const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
  return { win, evaluate, flush };
}

test("sends resume when the page becomes visible, comes online or gets the focus", async () => {
  const page = startPage();
  const channel = page.evaluate();
  await page.flush();
  assert.deepEqual(channel.sent, []);
  assert.equal(channel.finished, false, "the script keeps its channel open");

  page.win.__setHidden(true);
  assert.deepEqual(channel.sent, [], "becoming hidden is no reason");
  page.win.__setHidden(false);
  page.win.dispatchEvent(new page.win.Event("online"));
  page.win.dispatchEvent(new page.win.Event("focus"));
  page.win.dispatchEvent(new page.win.Event("offline"));
  assert.deepEqual(channel.sent, ["resume", "resume", "resume"]);
});

test("installs once per page; a second evaluation finishes at once", async () => {
  const page = startPage();
  const first = page.evaluate();
  const second = page.evaluate();
  await page.flush();
  assert.equal(page.win.__outboxResumeWired, true);
  assert.equal(first.finished, false);
  assert.equal(second.finished, true);

  page.win.dispatchEvent(new page.win.Event("focus"));
  assert.deepEqual(first.sent, ["resume"]);
  assert.deepEqual(second.sent, []);
});

test("a channel that cannot send is no error in the page", async () => {
  const page = startPage();
  const errors = [];
  page.win.addEventListener("error", (e) => errors.push(e));
  page.evaluate(() => {
    throw new Error("channel gone");
  });
  await page.flush();
  page.win.dispatchEvent(new page.win.Event("online"));
  page.win.__setHidden(false);
  assert.deepEqual(errors, []);
});

test("each caller's flag installs its own listeners", async () => {
  const page = startPage();
  const outbox = page.evaluate(undefined, "__outboxResumeWired");
  const exports = page.evaluate(undefined, "__exportResumeWired");
  await page.flush();
  assert.equal(outbox.finished, false);
  assert.equal(exports.finished, false);
  page.win.dispatchEvent(new page.win.Event("online"));
  assert.deepEqual(outbox.sent, ["resume"]);
  assert.deepEqual(exports.sent, ["resume"]);
});
