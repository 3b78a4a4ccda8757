// The page scripts of the stores where queued media bytes wait (the outbox
// media database and the attachment staging store), run as the native side
// evaluates them: the prelude, the store's functions, then one call, inside
// an async function. IndexedDB is fake-indexeddb, a fresh one per test.
import { test, mock } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { IDBFactory } from "fake-indexeddb";

const source = (path) => readFileSync(new URL(`../../../${path}`, import.meta.url), "utf8");
const PRELUDE = source("src/ui/media_upload/page/staging_db.js");
const OUTBOX = source("src/ui/chat_messages_api/page/outbox_media_db.js");

const AsyncFunction = Object.getPrototypeOf(async () => {}).constructor;

// What WebKit has and Node lacks.
class FileReaderStandIn {
  readAsDataURL(blob) {
    blob.arrayBuffer().then(
      (bytes) => {
        this.result = `data:${blob.type || "application/octet-stream"};base64,${Buffer.from(bytes).toString("base64")}`;
        this.onload();
      },
      (error) => {
        this.error = error;
        this.onerror();
      },
    );
  }
}

// One evaluated script: `call` is the native side's last line.
function evaluate(indexedDB, call, library = OUTBOX) {
  const script = `${PRELUDE}\n${library}\nreturn await ${call};`;
  return new AsyncFunction("veltra", "indexedDB", "FileReader", script)({}, indexedDB, FileReaderStandIn);
}

const q = JSON.stringify;

function openDb(indexedDB, name, version, upgrade) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(name, version);
    request.onupgradeneeded = () => upgrade(request.result);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function put(indexedDB, name, storeName, key, value) {
  const db = await openDb(indexedDB, name, 1, (db) => db.createObjectStore(storeName));
  await new Promise((resolve, reject) => {
    const tx = db.transaction(storeName, "readwrite");
    tx.objectStore(storeName).put(value, key);
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}

async function get(indexedDB, name, storeName, key) {
  const db = await openDb(indexedDB, name, 1, (db) => db.createObjectStore(storeName));
  const value = await new Promise((resolve, reject) => {
    const request = db.transaction(storeName).objectStore(storeName).get(key);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  db.close();
  return value;
}

const stageOutbox = (idb, nonce, record) => put(idb, "app-chat-outbox-media", "media", nonce, record);
const outboxRecord = (idb, nonce) => get(idb, "app-chat-outbox-media", "media", nonce);

const photo = () => ({
  blob: new Blob([Uint8Array.from([0x89, 0x50, 0x4e, 0x47])], { type: "image/png" }),
  mime: "image/png",
  name: "cat.png",
  size: 4,
  multipart_session_token: null,
});

test("a staged record is read back with its bytes as a data URL", async () => {
  const idb = new IDBFactory();
  await stageOutbox(idb, "n1", { ...photo(), multipart_session_token: "sess-1" });
  const answer = await evaluate(idb, `readOutboxMedia(${q("n1")})`);
  assert.equal(typeof answer, "string", "the native side parses the text itself");
  assert.deepEqual(JSON.parse(answer), {
    mime: "image/png",
    name: "cat.png",
    size: 4,
    data_url: "data:image/png;base64,iVBORw==",
    multipart_session_token: "sess-1",
  });
});

test("the read answers null for what is not a staged record", async (t) => {
  const cases = [
    ["no database yet", null],
    ["no record under the nonce", { key: "other", record: photo() }],
    ["a record without bytes", { key: "n1", record: { mime: "image/png", name: "x" } }],
    ["a value that is no record", { key: "n1", record: "just text" }],
  ];
  for (const [what, staged] of cases) {
    await t.test(what, async () => {
      const idb = new IDBFactory();
      if (staged) await stageOutbox(idb, staged.key, staged.record);
      assert.equal(await evaluate(idb, `readOutboxMedia(${q("n1")})`), "null");
    });
  }
});

test("the record's own fields fill what it lacks; an empty token is none", async () => {
  const idb = new IDBFactory();
  await stageOutbox(idb, "n1", { blob: new Blob(["voice"], { type: "audio/mp4" }), multipart_session_token: "" });
  assert.deepEqual(JSON.parse(await evaluate(idb, `readOutboxMedia(${q("n1")})`)), {
    mime: "audio/mp4",
    name: "",
    size: 5,
    data_url: "data:audio/mp4;base64,dm9pY2U=",
    multipart_session_token: null,
  });
});

test("deleting outbox media removes that record alone", async () => {
  const idb = new IDBFactory();
  await stageOutbox(idb, "n1", photo());
  await stageOutbox(idb, "n2", photo());
  assert.equal(await evaluate(idb, `deleteOutboxMedia(${q("n1")})`), "ok");
  assert.equal(await outboxRecord(idb, "n1"), undefined);
  assert.ok((await outboxRecord(idb, "n2")).blob instanceof Blob);
  assert.equal(await evaluate(idb, `deleteOutboxMedia(${q("n1")})`), "ok", "a missing record is no failure");
});

test("the resume token is written into the staged record, which keeps its bytes", async () => {
  const idb = new IDBFactory();
  await stageOutbox(idb, "n1", photo());
  assert.equal(await evaluate(idb, `storeOutboxResumeToken(${q("n1")}, ${q("sess-2")})`), "ok");
  const record = await outboxRecord(idb, "n1");
  assert.equal(record.multipart_session_token, "sess-2");
  assert.equal(record.name, "cat.png");
  assert.equal(record.blob.size, 4);
  assert.equal(JSON.parse(await evaluate(idb, `readOutboxMedia(${q("n1")})`)).multipart_session_token, "sess-2");
});

test("a resume token for a nonce without a record is refused and stores nothing", async () => {
  const idb = new IDBFactory();
  assert.equal(await evaluate(idb, `storeOutboxResumeToken(${q("n1")}, ${q("sess-2")})`), "ERR");
  assert.equal(await outboxRecord(idb, "n1"), undefined);
});

test("deleting a staged attachment touches the attachment store alone", async () => {
  const idb = new IDBFactory();
  await put(idb, "app-chat-attach-raw", "raw", "n1", new Blob(["raw"]));
  await put(idb, "app-chat-attach-raw", "raw", "n2", new Blob(["raw"]));
  await stageOutbox(idb, "n1", photo());
  assert.equal(await evaluate(idb, `deleteAttachRaw(${q("n1")})`, ""), "ok");
  assert.equal(await get(idb, "app-chat-attach-raw", "raw", "n1"), undefined);
  assert.ok((await get(idb, "app-chat-attach-raw", "raw", "n2")) instanceof Blob);
  assert.ok((await outboxRecord(idb, "n1")).blob instanceof Blob);
});

test("a database that cannot be opened answers the failure value", async () => {
  // A newer version of the database than the scripts know: the open fails.
  const idb = new IDBFactory();
  (await openDb(idb, "app-chat-outbox-media", 2, (db) => db.createObjectStore("media"))).close();
  assert.equal(await evaluate(idb, `readOutboxMedia(${q("n1")})`), "null");
  assert.equal(await evaluate(idb, `deleteOutboxMedia(${q("n1")})`), "ERR");
  assert.equal(await evaluate(idb, `storeOutboxResumeToken(${q("n1")}, "t")`), "ERR");
});

test("an open that never answers gives up after 5 s", async () => {
  mock.timers.enable({ apis: ["setTimeout"] });
  try {
    const silent = { open: () => ({}) };
    const answer = evaluate(silent, `deleteOutboxMedia(${q("n1")})`);
    let settled = false;
    answer.then(() => (settled = true));
    mock.timers.tick(4999);
    await new Promise(setImmediate);
    assert.equal(settled, false);
    mock.timers.tick(1);
    assert.equal(await answer, "ERR");
  } finally {
    mock.timers.reset();
  }
});
