// Staging the files of a page's file input, in a jsdom page with IndexedDB
// from fake-indexeddb, run as the host runs it: the staging prelude, then the
// script, as the body of an async function whose parameter is the channel.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../veltra/page/test");
const require = createRequire(path.join(nodeModulesHome, "package.json"));
const { JSDOM } = require("jsdom");
const { IDBFactory } = require("fake-indexeddb");

const script = (name) => readFileSync(path.join(here, "../page", name), "utf8");
const source = `${script("staging_db.js")}\n${script("stage_picked_image.js")}`;

// Runs the staging for `inputId` in a page holding `body`; answers what the
// script sent and the page.
async function stage(inputId, { body = "", files = null, indexedDB = null } = {}) {
  const dom = new JSDOM(`<!DOCTYPE html><body>${body}</body>`, { runScripts: "outside-only", url: "https://app.test/" });
  const win = dom.window;
  win.indexedDB = indexedDB ?? new IDBFactory();
  if (files) {
    const input = win.document.getElementById(inputId);
    Object.defineProperty(input, "files", { value: files(win), configurable: true });
  }
  const sent = [];
  win.__channel = { send: (value) => sent.push(value), recv: async () => inputId };
  await win.eval(`(async function (veltra) {\n${source}\n})(window.__channel)`);
  return { sent, win };
}

function stored(indexedDB, id) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open("app-chat-attach-raw", 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction("raw", "readonly").objectStore("raw").get(id);
      get.onsuccess = () => resolve(get.result);
      get.onerror = () => reject(get.error);
    };
  });
}

test("no such input, or one without files, answers an empty text", async () => {
  assert.deepEqual((await stage("missing")).sent, [""]);
  assert.deepEqual((await stage("picker", { body: '<input id="picker" type="file">' })).sent, [""]);
});

test("each file is stored under a fresh id and described in order", async () => {
  const indexedDB = new IDBFactory();
  const { sent } = await stage("picker", {
    body: '<input id="picker" type="file">',
    indexedDB,
    files: (win) => [new win.File(["abc"], "cat.png", { type: "image/png" }), new win.File(["12345"], "", {})],
  });
  assert.equal(sent.length, 1);
  const items = JSON.parse(sent[0]);
  assert.equal(items.length, 2);
  for (const item of items) assert.match(item.id, /^[0-9a-f]{32}$/);
  assert.notEqual(items[0].id, items[1].id);
  assert.deepEqual(
    items.map(({ mime, file_name, byte_size }) => ({ mime, file_name, byte_size })),
    [
      { mime: "image/png", file_name: "cat.png", byte_size: 3 },
      { mime: "application/octet-stream", file_name: "", byte_size: 5 },
    ],
  );
  assert.ok(await stored(indexedDB, items[0].id));
});

test("a database that cannot open answers its error after ERR:", async () => {
  const failing = { open: () => { throw new Error("idb_denied"); } };
  const { sent } = await stage("picker", {
    body: '<input id="picker" type="file">',
    indexedDB: failing,
    files: (win) => [new win.File(["x"], "a.png", { type: "image/png" })],
  });
  assert.deepEqual(sent, ["ERR:idb_denied"]);
});
