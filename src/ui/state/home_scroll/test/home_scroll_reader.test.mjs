// The Home scroll reader in a jsdom page, run as the host runs a script: the
// body of an async function taking the channel.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");
const reader = readFileSync(path.join(here, "../page/home_scroll_reader.js"), "utf8");

async function read(body, scrollTop) {
  const win = new JSDOM(`<!DOCTYPE html><body>${body}</body>`, { runScripts: "outside-only" }).window;
  const list = win.document.getElementById("chat-messages-scroll");
  if (list) Object.defineProperty(list, "scrollTop", { value: scrollTop, configurable: true });
  const sent = [];
  win.__channel = { send: (value) => sent.push(value) };
  await win.eval(`(async function (veltra) {\n${reader}\n})(window.__channel)`);
  return sent;
}

test("answers the offset as text", async () => {
  assert.deepEqual(await read(`<div id="chat-messages-scroll"></div>`, 812.5), ["812.5"]);
});

test("answers the empty text when the list is not shown", async () => {
  assert.deepEqual(await read("", 0), [""]);
});
