// The staging scripts in a jsdom page, evaluated as the native side builds
// them: the staging prelude, the staging functions, then the two lines that
// read the argument and stage. IndexedDB is fake-indexeddb, a fresh one per
// test; the chooser is played by setting the input's files and firing its
// events.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { mock, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../veltra/page/test");
const require = createRequire(path.join(nodeModulesHome, "package.json"));
const { JSDOM } = require("jsdom");
const { IDBFactory } = require("fake-indexeddb");

const PRELUDE = readFileSync(path.join(here, "../page/staging_db.js"), "utf8");
const STAGING = readFileSync(path.join(here, "../page/staged_attachments.js"), "utf8");
const CALLS = {
  files: "const accept = await veltra.recv();\nreturn await stagePickedFiles(veltra, accept);",
  image: "const inputId = await veltra.recv();\nreturn await stagePickedImage(veltra, inputId);",
};

const AsyncFunction = Object.getPrototypeOf(async () => {}).constructor;
const tick = () => new Promise((resolve) => setImmediate(resolve));

// One page and one evaluation of a staging script with `argument`. The
// script's globals are Node's (timers, crypto, URL) but for the page's.
function stage(kind, argument, { indexedDB = new IDBFactory(), body = "" } = {}) {
  const win = new JSDOM(`<!DOCTYPE html><body>${body}</body>`).window;
  const sent = [];
  const veltra = { recv: async () => argument, send: (value) => sent.push(value) };
  const run = new AsyncFunction("veltra", "window", "document", "indexedDB", `${PRELUDE}\n${STAGING}\n${CALLS[kind]}`);
  const result = run(veltra, win, win.document, indexedDB);
  return { win, doc: win.document, sent, result, indexedDB };
}

// The chooser's input once the script has made it.
async function chooserInput(page) {
  await tick();
  const input = page.doc.body.querySelector("input[type=file]");
  assert.ok(input, "the script adds its input to the body");
  return input;
}

function setFiles(input, files) {
  Object.defineProperty(input, "files", { value: files, configurable: true });
}

const picture = (name, bytes, type = "image/png") => new File([Uint8Array.from(bytes)], name, { type });

function storedRaw(indexedDB) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open("app-chat-attach-raw", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("raw");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const store = db.transaction("raw").objectStore("raw");
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => {
        db.close();
        resolve(keys.result.map((key, at) => [key, values.result[at]]));
      };
    };
  });
}

test("two picked files become two records with different ids, in the chooser's order", async () => {
  const page = stage("files", "image/*,video/*");
  const input = await chooserInput(page);
  assert.equal(input.accept, "image/*,video/*");
  assert.equal(input.multiple, true);
  assert.equal(input.style.display, "none");

  setFiles(input, [picture("b.png", [1, 2, 3]), picture("a.png", [4, 5])]);
  input.dispatchEvent(new page.win.Event("change"));
  const answer = await page.result;

  assert.deepEqual(page.sent, [answer], "one answer, sent");
  const records = JSON.parse(answer);
  assert.deepEqual(
    records.map(({ mime, file_name, byte_size }) => [mime, file_name, byte_size]),
    [["image/png", "b.png", 3], ["image/png", "a.png", 2]],
  );
  for (const record of records) {
    assert.match(record.id, /^[0-9a-f]{32}$/);
    assert.match(record.preview_url, /^blob:/);
  }
  assert.notEqual(records[0].id, records[1].id);
  assert.equal(page.doc.body.querySelector("input"), null, "the input goes once its files are taken");

  const stored = new Map(await storedRaw(page.indexedDB));
  assert.equal(stored.size, 2);
  assert.deepEqual([...new Uint8Array(await stored.get(records[0].id).arrayBuffer())], [1, 2, 3]);
  assert.deepEqual([...new Uint8Array(await stored.get(records[1].id).arrayBuffer())], [4, 5]);
});

test("no accept filter leaves the input's accept unset", async () => {
  const page = stage("files", "");
  const input = await chooserInput(page);
  assert.equal(input.hasAttribute("accept"), false);
  input.dispatchEvent(new page.win.Event("cancel"));
  assert.equal(await page.result, "");
});

test("a file without type or name is described as octet-stream with an empty name", async () => {
  const page = stage("files", "");
  const input = await chooserInput(page);
  setFiles(input, [new File([Uint8Array.from([7])], "")]);
  input.dispatchEvent(new page.win.Event("change"));
  const [record] = JSON.parse(await page.result);
  assert.equal(record.mime, "application/octet-stream");
  assert.equal(record.file_name, "");
  assert.equal(record.byte_size, 1);
});

test("nothing picked answers the empty text", async (t) => {
  await t.test("a cancel answers at once and later events send nothing more", async () => {
    const page = stage("files", "");
    const input = await chooserInput(page);
    input.dispatchEvent(new page.win.Event("cancel"));
    assert.equal(await page.result, "");

    // A late change stages nothing: its files would have no owner.
    setFiles(input, [picture("late.png", [1])]);
    input.dispatchEvent(new page.win.Event("change"));
    page.win.dispatchEvent(new page.win.Event("focus"));
    await tick();
    assert.deepEqual(page.sent, [""]);
    assert.deepEqual(await storedRaw(page.indexedDB), []);
  });

  await t.test("a change without files answers and leaves the input", async () => {
    const page = stage("files", "");
    const input = await chooserInput(page);
    setFiles(input, []);
    input.dispatchEvent(new page.win.Event("change"));
    assert.equal(await page.result, "");
    assert.ok(input.isConnected);
  });

  await t.test("without a cancel, the focus fallback answers 300 ms after the window regains focus", async () => {
    mock.timers.enable({ apis: ["setTimeout"] });
    try {
      const page = stage("files", "");
      const input = await chooserInput(page);
      page.win.dispatchEvent(new page.win.Event("focus"));
      mock.timers.tick(299);
      await tick();
      assert.deepEqual(page.sent, []);
      assert.ok(input.isConnected);
      mock.timers.tick(1);
      assert.equal(await page.result, "");
      assert.equal(input.isConnected, false, "the fallback removes the input");
      page.win.dispatchEvent(new page.win.Event("focus"));
      mock.timers.tick(300);
      await tick();
      assert.deepEqual(page.sent, [""], "the fallback runs once");
    } finally {
      mock.timers.reset();
    }
  });

  await t.test("the fallback leaves a pick that came with the focus alone", async () => {
    mock.timers.enable({ apis: ["setTimeout"] });
    try {
      const page = stage("files", "");
      const input = await chooserInput(page);
      page.win.dispatchEvent(new page.win.Event("focus"));
      setFiles(input, [picture("a.png", [1])]);
      input.dispatchEvent(new page.win.Event("change"));
      mock.timers.tick(300);
      const records = JSON.parse(await page.result);
      assert.equal(records.length, 1);
      assert.equal(page.sent.length, 1);
    } finally {
      mock.timers.reset();
    }
  });
});

test("a file that cannot be stored fails the staging and takes the files stored before it along", async () => {
  const page = stage("files", "");
  const input = await chooserInput(page);
  // The engine cannot copy a value holding a function: the second put fails.
  const unstorable = { name: "b.bin", type: "", size: 1, describe() {} };
  setFiles(input, [picture("a.png", [1, 2]), unstorable]);
  input.dispatchEvent(new page.win.Event("change"));
  const answer = await page.result;
  assert.match(answer, /^ERR:./);
  assert.deepEqual(page.sent, [answer]);
  assert.deepEqual(await storedRaw(page.indexedDB), [], "no record is left without an owner");
  assert.equal(input.isConnected, false, "the input goes whether storing worked or not");
});

test("a database that never opens fails the staging after 5,000 ms", async () => {
  mock.timers.enable({ apis: ["setTimeout"] });
  try {
    const page = stage("files", "", { indexedDB: { open: () => ({}) } });
    const input = await chooserInput(page);
    setFiles(input, [picture("a.png", [1])]);
    input.dispatchEvent(new page.win.Event("change"));
    await tick();
    mock.timers.tick(4999);
    await tick();
    assert.deepEqual(page.sent, []);
    mock.timers.tick(1);
    assert.equal(await page.result, "ERR:idb_open_timeout");
  } finally {
    mock.timers.reset();
  }
});

test("staging from an existing input", async (t) => {
  await t.test("an unknown id, a non-file element or an empty input answer the empty text", async () => {
    for (const [id, body] of [
      ["missing", ""],
      ["photo", `<div id="photo"></div>`],
      ["photo", `<input type="file" id="photo">`],
    ]) {
      const page = stage("image", id, { body });
      assert.equal(await page.result, "", `${id} in ${body || "an empty page"}`);
      assert.deepEqual(page.sent, [""]);
    }
  });

  await t.test("the input's files are staged and its value cleared before the answer", async () => {
    const win = new JSDOM(`<!DOCTYPE html><body><input type="file" id="new-group-photo-picker-input"></body>`).window;
    const input = win.document.getElementById("new-group-photo-picker-input");
    setFiles(input, [picture("group.jpg", [9, 9, 9], "image/jpeg")]);
    let cleared = false;
    let valueAtAnswer = null;
    Object.defineProperty(input, "value", {
      configurable: true,
      get: () => (cleared ? "" : "C:\\fakepath\\group.jpg"),
      set: (value) => {
        if (value === "") cleared = true;
      },
    });
    const indexedDB = new IDBFactory();
    const sent = [];
    const veltra = {
      recv: async () => "new-group-photo-picker-input",
      send: (value) => {
        valueAtAnswer = input.value;
        sent.push(value);
      },
    };
    const run = new AsyncFunction("veltra", "window", "document", "indexedDB", `${PRELUDE}\n${STAGING}\n${CALLS.image}`);
    const answer = await run(veltra, win, win.document, indexedDB);
    const [record] = JSON.parse(answer);
    assert.deepEqual([record.mime, record.file_name, record.byte_size], ["image/jpeg", "group.jpg", 3]);
    assert.equal(valueAtAnswer, "");
    assert.deepEqual(sent, [answer]);
    assert.deepEqual((await storedRaw(indexedDB)).map(([key]) => key), [record.id]);
    assert.ok(input.isConnected, "the page's own input stays");
  });
});
