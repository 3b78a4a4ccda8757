// The media cache's page script under Node, after the downloader's prelude
// and put together as the native side does (cache_media_blob_script), with
// fake-indexeddb, a mocked fetch and the page's clock played by the test.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import {
  DAY_MS,
  MiB,
  answer,
  bytesOf,
  bytesWritten,
  fileBytes,
  keptRow,
  madeChunks,
  prelude,
  startPage,
  watchedBuffers,
} from "../../../resumable_download/prelude/test/download_page.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const body = readFileSync(path.join(here, "../page/cache_media_blob.js"), "utf8");
const script = (url) => `${prelude}\nawait (async () => {\nconst url = ${JSON.stringify(url)};\n${body}\n})();\n`;

const URL_A = "https://media.test/v1/media/blob/generations/abc/1";
const FILE = fileBytes(300);

describe("media cache script", () => {
  test("a miss downloads with a reload, keeps the copy and answers it; the next run is a hit", async () => {
    const page = startPage();
    page.answers.push(answer({ headers: { "content-type": "image/png" }, chunks: [FILE] }));
    await page.run(script(URL_A));
    assert.deepEqual(page.sent, ["blob:veltra://index.html/1"]);
    assert.equal(page.requests.length, 1);
    assert.equal(page.requests[0].opts.cache, "reload");
    const kept = (await page.cached()).get(URL_A);
    assert.deepEqual(kept.bytes, FILE);
    assert.equal(kept.head.type, "image/png");
    assert.equal(kept.head.ts, page.now());
    assert.equal(page.objectUrls[0].type, "image/png");

    page.advance(DAY_MS);
    await page.run(script(URL_A));
    assert.deepEqual(page.sent, ["blob:veltra://index.html/1", "blob:veltra://index.html/2"]);
    assert.equal(page.requests.length, 1, "a hit costs no request");
    assert.deepEqual(await bytesOf(page.objectUrls[1]), FILE);
  });

  test("a copy lives thirty days from its last use", async () => {
    for (const [age, fetched] of [
      [29 * DAY_MS, false],
      [31 * DAY_MS, true],
    ]) {
      const page = startPage();
      await page.putCached([keptRow(URL_A, new TextEncoder().encode("old"), page.now() - age)]);
      page.answers.push(answer({ chunks: [FILE] }));
      await page.run(script(URL_A));
      assert.equal(page.sent.length, 1);
      assert.equal(page.requests.length, fetched ? 1 : 0, `${age / DAY_MS} days`);
      const kept = (await page.cached()).get(URL_A);
      assert.equal(kept.head.ts, page.now(), "used or stored now");
      assert.deepEqual(kept.bytes, fetched ? FILE : new TextEncoder().encode("old"));
      assert.deepEqual(await bytesOf(page.objectUrls[0]), fetched ? FILE : new TextEncoder().encode("old"));
    }
  });

  test("past 2 GiB the least recently used copies go, never one in use", async () => {
    const GiB = 1024 * MiB;
    const OLD = "https://media.test/old";
    const MID = "https://media.test/mid";
    // Sizes as the heads say: the cap reads heads only.
    const seed = (page) =>
      page.putCached([
        keptRow(OLD, [1], page.now() - 3 * DAY_MS, "", { size: 1.25 * GiB }),
        keptRow(MID, [2], page.now() - 2 * DAY_MS, "", { size: 0.75 * GiB }),
      ]);
    const cases = [
      { what: "the oldest goes", inUse: [], left: [MID, URL_A] },
      { what: "a copy this page shows stays; the next oldest goes", inUse: [OLD], left: [OLD, URL_A] },
      { what: "with every other copy in use none goes", inUse: [OLD, MID], left: [OLD, MID, URL_A] },
    ];
    for (const c of cases) {
      const page = startPage();
      await seed(page);
      page.window.__app_media_copies_in_use = new Set(c.inUse);
      page.answers.push(answer({ chunks: [FILE] }));
      await page.run(script(URL_A));
      assert.deepEqual(page.sent, ["blob:veltra://index.html/1"], c.what);
      const left = await page.cached();
      assert.deepEqual([...left.keys()].sort(), [...c.left].sort(), c.what);
      for (const gone of [OLD, MID].filter((u) => !c.left.includes(u))) {
        assert.equal(left.has(gone), false, c.what);
      }
      assert.ok(page.window.__app_media_copies_in_use.has(URL_A), "the answered copy is in use");
    }
    // Under the cap nothing goes.
    const page = startPage();
    await page.putCached([keptRow(OLD, [1], page.now() - 3 * DAY_MS, "", { size: GiB })]);
    page.answers.push(answer({ chunks: [FILE] }));
    await page.run(script(URL_A));
    assert.deepEqual([...(await page.cached()).keys()].sort(), [OLD, URL_A].sort());
  });

  test("a hit writes only its head's time, and a large copy is stored in 4 MiB chunks", async () => {
    const page = startPage();
    const big = fileBytes(9 * MiB);
    page.answers.push(answer({ headers: { "content-type": "video/mp4" }, chunks: [big] }));
    await page.run(script(URL_A));
    const kept = (await page.cached()).get(URL_A);
    assert.deepEqual(kept.chunks.map((c) => c.bytes.byteLength), [4 * MiB, 4 * MiB, MiB]);
    assert.deepEqual(kept.bytes, big);
    page.advance(DAY_MS);
    const written = await bytesWritten(() => page.run(script(URL_A)));
    assert.ok(written < 1024, `${written} bytes written by a hit`);
    assert.deepEqual(await bytesOf(page.objectUrls[1]), big);
    assert.equal(page.objectUrls[1].type, "video/mp4");
  });

  test("a large copy goes to storage a chunk at a time, and one whose writing stopped is no copy", async () => {
    const page = startPage();
    page.answers.push(answer({ headers: { "content-type": "video/mp4" }, chunks: madeChunks(64, MiB) }));
    // At each chunk written: how many of the buffers read back from the
    // download's Blob the page still holds.
    const read = watchedBuffers();
    const arrayBuffer = Blob.prototype.arrayBuffer;
    const put = page.IDBObjectStore.prototype.put;
    let most = 0;
    Blob.prototype.arrayBuffer = async function () {
      return read.track(await arrayBuffer.call(this));
    };
    page.IDBObjectStore.prototype.put = function (value, key) {
      if (value && value.bytes) most = Math.max(most, read.alive());
      return put.call(this, value, key);
    };
    try {
      await page.run(script(URL_A));
    } finally {
      Blob.prototype.arrayBuffer = arrayBuffer;
      page.IDBObjectStore.prototype.put = put;
    }
    const kept = (await page.cached()).get(URL_A);
    assert.equal(kept.bytes.length, 64 * MiB);
    assert.equal(kept.head.writing, undefined);
    assert.ok(most <= 2, `${most} chunks of 4 MiB held at once`);

    // A head still marked as being written (the page went meanwhile) is
    // fetched and written again.
    const cut = keptRow(URL_A, FILE.slice(0, 100), page.now());
    cut.head.writing = true;
    await page.putCached([cut]);
    page.answers.push(answer({ chunks: [FILE] }));
    await page.run(script(URL_A));
    assert.equal(page.requests.length, 2);
    assert.deepEqual(await bytesOf(page.objectUrls[1]), FILE);
    const again = (await page.cached()).get(URL_A);
    assert.deepEqual([again.bytes, again.head.writing], [FILE, undefined]);
  });

  test("a cache of whole rows from before the chunks is dropped, then filled anew", async () => {
    const page = startPage();
    await new Promise((resolve) => {
      const open = page.indexedDB.open("app-media-cache", 1);
      open.onupgradeneeded = () => open.result.createObjectStore("imgs", { keyPath: "url" });
      open.onsuccess = () => {
        const tx = open.result.transaction("imgs", "readwrite");
        tx.objectStore("imgs").put({ url: URL_A, bytes: new Uint8Array([9]).buffer, type: "", ts: page.now() });
        tx.oncomplete = () => {
          open.result.close();
          resolve();
        };
      };
    });
    page.answers.push(answer({ chunks: [FILE] }));
    await page.run(script(URL_A));
    assert.equal(page.requests.length, 1);
    assert.deepEqual(await bytesOf(page.objectUrls[0]), FILE);
    assert.deepEqual((await page.cached()).get(URL_A).bytes, FILE);
  });

  test("every failure answers an empty text, exactly once", async () => {
    const cases = [
      ["a refused download", (page) => page.answers.push(new TypeError("Load failed")), {}],
      ["a 404", (page) => page.answers.push(answer({ status: 404 })), {}],
      [
        "no IndexedDB",
        (page) => page.answers.push(answer({ chunks: [FILE] })),
        {
          indexedDB: {
            open: () => {
              throw new Error("SecurityError");
            },
          },
        },
      ],
    ];
    for (const [what, setUp, extra] of cases) {
      const page = startPage();
      setUp(page);
      await page.run(script(URL_A), extra);
      assert.deepEqual(page.sent, [""], what);
    }
  });

  test("a URL with quotes stays one string", async () => {
    const page = startPage();
    const hostile = 'https://media.test/a";veltra.send("pwned");"';
    page.answers.push(answer({ chunks: [FILE] }));
    await page.run(script(hostile));
    assert.deepEqual(page.sent, ["blob:veltra://index.html/1"]);
    assert.equal(page.requests[0].url, hostile);
  });
});
