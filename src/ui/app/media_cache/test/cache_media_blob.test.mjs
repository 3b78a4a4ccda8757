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
  answer,
  bytesOf,
  fileBytes,
  keptRow,
  prelude,
  startPage,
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
    const row = (await page.cached()).get(URL_A);
    assert.deepEqual(new Uint8Array(row.bytes), FILE);
    assert.equal(row.type, "image/png");
    assert.equal(row.ts, page.now());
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
      const row = (await page.cached()).get(URL_A);
      assert.equal(row.ts, page.now(), "used or stored now");
      assert.deepEqual(new Uint8Array(row.bytes), fetched ? FILE : new TextEncoder().encode("old"));
      assert.deepEqual(await bytesOf(page.objectUrls[0]), fetched ? FILE : new TextEncoder().encode("old"));
    }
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
