// The resumable downloader under Node: fake-indexeddb, a mocked fetch and
// the page's timers played by the test.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  DAY_MS,
  MiB,
  answer,
  bytesOf,
  bytesWritten,
  fileBytes,
  keptRow,
  madeChunks,
  startPage,
  until,
  watchedBuffers,
} from "./download_page.mjs";

const URL_A = "https://media.test/v1/media/blob/generations/abc/1";
const FILE = fileBytes(300);

async function withPartial(page, bytes, ts = page.now()) {
  await page.putPartials([keptRow(URL_A, bytes, ts)]);
}

async function partialBytes(page, url = URL_A) {
  const kept = (await page.partials()).get(url);
  return kept ? kept.bytes : null;
}

const rangeOf = (request) => request.opts.headers?.range;

describe("resumable download", () => {
  test("a resume whose answer starts at the kept offset is appended", async () => {
    const page = startPage();
    const dl = await page.install();
    await withPartial(page, FILE.slice(0, 100));
    page.answers.push(
      answer({
        status: 206,
        headers: { "content-range": "bytes 100-299/300", "content-type": "image/png" },
        chunks: [FILE.slice(100, 200), FILE.slice(200)],
      })
    );
    const progress = [];
    const blob = await dl.fetch(URL_A, { onProgress: (got, total) => progress.push([got, total]) });
    assert.deepEqual(await bytesOf(blob), FILE);
    assert.equal(blob.type, "image/png");
    assert.equal(page.requests.length, 1);
    assert.equal(rangeOf(page.requests[0]), "bytes=100-");
    assert.deepEqual(progress, [
      [200, 300],
      [300, 300],
    ]);
    assert.equal(await partialBytes(page), null, "a finished download keeps no partial");
  });

  test("the answer to a resume decides what the kept bytes are worth", async () => {
    const cases = [
      {
        what: "a 206 from byte 0 is the whole file",
        answers: [answer({ status: 206, headers: { "content-range": "bytes 0-299/300" }, chunks: [FILE] })],
        result: FILE,
        requests: ["bytes=100-"],
      },
      {
        what: "a 206 from elsewhere gives nothing and drops the partial",
        answers: [answer({ status: 206, headers: { "content-range": "bytes 50-299/300" }, chunks: [FILE.slice(50)] })],
        result: null,
        requests: ["bytes=100-"],
      },
      {
        what: "a 206 without a readable start gives nothing",
        answers: [answer({ status: 206, headers: { "content-range": "bytes */300" }, chunks: [FILE.slice(100)] })],
        result: null,
        requests: ["bytes=100-"],
      },
      {
        what: "a 416 restarts from byte 0 in the same call",
        answers: [answer({ status: 416 }), answer({ headers: { "content-length": "300" }, chunks: [FILE] })],
        result: FILE,
        requests: ["bytes=100-", undefined],
      },
      {
        what: "a server that ignores the range sends the whole file, never prepended",
        answers: [answer({ headers: { "content-length": "300" }, chunks: [FILE] })],
        result: FILE,
        requests: ["bytes=100-"],
      },
      {
        what: "a resume that fails to connect is sent again without the range",
        answers: [new TypeError("Load failed"), answer({ chunks: [FILE] })],
        result: FILE,
        requests: ["bytes=100-", undefined],
      },
    ];
    for (const c of cases) {
      const page = startPage();
      const dl = await page.install();
      await withPartial(page, FILE.slice(0, 100));
      page.answers.push(...c.answers);
      const blob = await dl.fetch(URL_A, {});
      if (c.result === null) assert.equal(blob, null, c.what);
      else assert.deepEqual(await bytesOf(blob), c.result, c.what);
      assert.deepEqual(page.requests.map(rangeOf), c.requests, c.what);
      assert.equal(await partialBytes(page), null, c.what);
      if (c.result === null) assert.ok(page.requests.at(-1).opts.signal.aborted, c.what + ": the request is aborted");
    }
  });

  test("a short body keeps its bytes and the next call finishes the same file", async () => {
    const page = startPage();
    const dl = await page.install();
    page.answers.push(answer({ headers: { "content-length": "300" }, chunks: [FILE.slice(0, 120)] }));
    assert.equal(await dl.fetch(URL_A, {}), null);
    assert.deepEqual(await partialBytes(page), FILE.slice(0, 120));

    page.answers.push(answer({ status: 206, headers: { "content-range": "bytes 120-299/300" }, chunks: [FILE.slice(120)] }));
    const blob = await dl.fetch(URL_A, {});
    assert.equal(rangeOf(page.requests[1]), "bytes=120-");
    assert.deepEqual(await bytesOf(blob), FILE);
    assert.equal(await partialBytes(page), null);
  });

  test("calls for a file that is downloading share its one download", async () => {
    const page = startPage();
    const dl = await page.install();
    const chunk = fileBytes(MiB);
    page.answers.push(answer({ headers: { "content-length": String(2 * MiB), "content-type": "video/mp4" }, chunks: [chunk, chunk] }));
    const seen = [];
    const first = dl.fetch(URL_A, { cache: "reload" });
    const second = dl.fetch(URL_A, { onProgress: (got) => seen.push(got) });
    const [a, b] = await Promise.all([first, second]);
    assert.equal(page.requests.length, 1, "one request for both");
    assert.equal(a, b);
    assert.equal(a.size, 2 * MiB);
    assert.deepEqual(seen, [MiB, 2 * MiB], "the joining call hears the progress");
    // Once it has ended, a new call downloads again.
    page.answers.push(answer({ headers: { "content-length": "300" }, chunks: [FILE] }));
    assert.deepEqual(await bytesOf(await dl.fetch(URL_A, {})), FILE);
    assert.equal(page.requests.length, 2);
  });

  test("a cut connection keeps what came", async () => {
    const page = startPage();
    const dl = await page.install();
    page.answers.push(answer({ headers: { "content-length": "300" }, chunks: [FILE.slice(0, 90)], end: "cut" }));
    assert.equal(await dl.fetch(URL_A, {}), null);
    assert.deepEqual(await partialBytes(page), FILE.slice(0, 90));
    assert.equal(page.pendingIntervals(), 0, "the watchdog stops");
  });

  test("a minute without a chunk aborts the download and keeps what came", async () => {
    const page = startPage();
    const dl = await page.install();
    page.answers.push(answer({ headers: { "content-length": "300" }, chunks: [FILE.slice(0, 50)], end: "hang" }));
    let result;
    let settled = false;
    dl.fetch(URL_A, {}).then((r) => {
      result = r;
      settled = true;
    });
    await until(() => page.pendingIntervals() === 1);
    await new Promise((resolve) => setTimeout(resolve, 20));
    page.advance(60_000);
    await new Promise((resolve) => setTimeout(resolve, 20));
    assert.equal(settled, false, "60 s without a chunk is not yet a stall");
    page.advance(5_000);
    await until(() => settled);
    assert.equal(result, null);
    assert.ok(page.requests[0].opts.signal.aborted);
    assert.deepEqual(await partialBytes(page), FILE.slice(0, 50));
    assert.equal(page.pendingIntervals(), 0);
  });

  test("bytes are saved every 4 MiB while they stream in, each save appended", async () => {
    const page = startPage();
    const dl = await page.install();
    const chunk = fileBytes(MiB);
    page.answers.push(answer({ headers: { "content-length": String(10 * MiB) }, chunks: [chunk, chunk, chunk, chunk, chunk], end: "hang" }));
    dl.fetch(URL_A, {});
    // The process may die now: what was saved must be resumable.
    await until(async () => (await page.partials()).has(URL_A));
    const kept = (await page.partials()).get(URL_A);
    assert.equal(kept.bytes.length, 4 * MiB);
    assert.deepEqual([kept.head.size, kept.head.count, kept.head.ts], [4 * MiB, 1, page.now()]);
    page.advance(65_000);
    await until(async () => (await partialBytes(page))?.length === 5 * MiB);
    const after = (await page.partials()).get(URL_A);
    assert.deepEqual(after.chunks.map((c) => c.bytes.byteLength), [4 * MiB, MiB], "the stall's save adds the last MiB");
    assert.deepEqual(after.bytes.slice(4 * MiB), chunk);
  });

  test("a save that fails writes nothing, and the next save takes its bytes too", async () => {
    const page = startPage();
    const dl = await page.install();
    const pieces = Array.from({ length: 10 }, (_, i) => fileBytes(MiB).map((b) => (b + i) % 256));
    page.answers.push(answer({ headers: { "content-length": String(12 * MiB) }, chunks: pieces, end: "cut" }));
    const put = page.IDBObjectStore.prototype.put;
    let failed = 0;
    page.IDBObjectStore.prototype.put = function (value, key) {
      if (value && value.index === 0 && failed++ === 0) throw new DOMException("disk full", "QuotaExceededError");
      return put.call(this, value, key);
    };
    try {
      assert.equal(await dl.fetch(URL_A, {}), null);
    } finally {
      page.IDBObjectStore.prototype.put = put;
    }
    assert.equal(failed > 1, true, "the first save failed and a later one was made");
    const kept = (await page.partials()).get(URL_A);
    assert.deepEqual(kept.bytes, new Uint8Array(await new Blob(pieces).arrayBuffer()));
    // The failed save's piece went with the next one, a row each.
    assert.deepEqual(kept.chunks.map((c) => c.bytes.byteLength), [4 * MiB, 4 * MiB, 2 * MiB]);
  });

  test("the page holds what came since the last save, not the body it streams to storage", async () => {
    const page = startPage();
    const dl = await page.install();
    const read = watchedBuffers();
    page.answers.push(
      answer({ headers: { "content-length": String(80 * MiB) }, chunks: madeChunks(64, MiB, read.track), end: "hang" })
    );
    const running = dl.fetch(URL_A, {});
    await until(async () => (await partialBytes(page))?.length === 64 * MiB);
    // 4 MiB since a save at most, and the read under way.
    assert.ok(read.alive() <= 5, `${read.alive()} of 64 pieces of 1 MiB still held`);

    // Cut there, it resumes from the stored length, and the file is whole.
    page.advance(65_000);
    assert.equal(await running, null);
    const rest = answer({
      status: 206,
      headers: { "content-range": `bytes ${64 * MiB}-${80 * MiB - 1}/${80 * MiB}`, "content-type": "video/mp4" },
      chunks: madeChunks(16, MiB),
    });
    page.answers.push(rest);
    const blob = await dl.fetch(URL_A, {});
    assert.equal(rangeOf(page.requests[1]), `bytes=${64 * MiB}-`);
    assert.equal(blob.size, 80 * MiB);
    assert.equal(blob.type, "video/mp4");
    const whole = await bytesOf(blob);
    assert.deepEqual(whole.subarray(0, MiB), fileBytes(MiB));
    assert.deepEqual(whole.subarray(79 * MiB), fileBytes(MiB));
    assert.equal(await partialBytes(page), null);
  });

  test("a storage that refuses every chunk still gives the whole file", async () => {
    const page = startPage();
    const dl = await page.install();
    page.answers.push(answer({ headers: { "content-length": String(24 * MiB) }, chunks: madeChunks(24, MiB) }));
    const put = page.IDBObjectStore.prototype.put;
    page.IDBObjectStore.prototype.put = function (value, key) {
      if (value && value.bytes) throw new DOMException("disk full", "QuotaExceededError");
      return put.call(this, value, key);
    };
    let blob;
    try {
      blob = await dl.fetch(URL_A, {});
    } finally {
      page.IDBObjectStore.prototype.put = put;
    }
    assert.equal(blob.size, 24 * MiB);
    assert.deepEqual((await bytesOf(blob)).subarray(23 * MiB), fileBytes(MiB));
    assert.equal(await partialBytes(page), null);
  });

  test("a large download writes its bytes about once, not again at every save", async () => {
    // 64 MiB in 1 MiB pieces, cut before its end; rewriting the partial
    // whole at every save would write 4 + 8 + ... + 64 MiB = 544 MiB.
    const page = startPage();
    const dl = await page.install();
    const piece = fileBytes(MiB);
    const pieces = Array.from({ length: 64 }, () => piece);
    page.answers.push(answer({ headers: { "content-length": String(80 * MiB) }, chunks: pieces, end: "cut" }));
    const written = await bytesWritten(async () => assert.equal(await dl.fetch(URL_A, {}), null));
    assert.equal((await partialBytes(page)).length, 64 * MiB);
    assert.ok(written < 64 * MiB + 64 * 1024, `${written} bytes written for 64 MiB`);

    // The resume appends after the kept chunks and the finished file is
    // whole; it writes nothing but the removal of the partial.
    page.answers.push(
      answer({ status: 206, headers: { "content-range": `bytes ${64 * MiB}-${80 * MiB - 1}/${80 * MiB}` }, chunks: pieces.slice(0, 16) })
    );
    let blob;
    const resumed = await bytesWritten(async () => {
      blob = await dl.fetch(URL_A, {});
    });
    assert.equal(rangeOf(page.requests[1]), `bytes=${64 * MiB}-`);
    assert.equal(blob.size, 80 * MiB);
    assert.deepEqual((await bytesOf(blob)).slice(79 * MiB), piece);
    assert.ok(resumed < 16 * MiB + 64 * 1024, `${resumed} bytes written for the last 16 MiB`);
    assert.equal(await partialBytes(page), null);
  });

  test("kept chunks that do not add up to their head are not resumed", async () => {
    const twoChunks = () => keptRow(URL_A, FILE.slice(0, 100), undefined, "", { chunkSize: 64 });
    for (const [what, kept] of [
      ["a head larger than its chunks", keptRow(URL_A, FILE.slice(0, 100), undefined, "", { size: 150 })],
      ["a missing chunk", { head: twoChunks().head, chunks: twoChunks().chunks.slice(1) }],
    ]) {
      const page = startPage();
      const dl = await page.install();
      await page.putPartials([kept]);
      page.answers.push(answer({ headers: { "content-length": "300" }, chunks: [FILE] }));
      assert.deepEqual(await bytesOf(await dl.fetch(URL_A, {})), FILE, what);
      assert.equal(rangeOf(page.requests[0]), undefined, what);
      assert.equal(await partialBytes(page), null, what);
    }
  });

  test("cancelAll ends the downloads under way, keeps nothing and never holds up the database's deletion", async () => {
    const page = startPage();
    const dl = await page.install();
    const chunk = fileBytes(MiB);
    page.answers.push(answer({ headers: { "content-length": String(10 * MiB) }, chunks: [chunk, chunk, chunk, chunk, chunk], end: "hang" }));
    const running = dl.fetch(URL_A, {});
    await until(async () => (await page.partials()).has(URL_A));
    // What the sign-out does: the downloads end, the database goes.
    dl.cancelAll();
    const deleted = await new Promise((resolve) => {
      const request = page.indexedDB.deleteDatabase("app-partial-downloads");
      request.onsuccess = () => resolve("deleted");
      request.onblocked = () => resolve("blocked");
    });
    assert.equal(deleted, "deleted");
    assert.equal(await running, null);
    assert.ok(page.requests[0].opts.signal.aborted);
    assert.deepEqual(await page.indexedDB.databases(), [], "nothing written back afterwards");
  });

  test("partials older than seven days go with the first download of a page load", async () => {
    const page = startPage();
    const now = page.now();
    await page.putPartials([
      keptRow("https://media.test/old", [1], now - 8 * DAY_MS),
      keptRow("https://media.test/fresh", [1], now - 6 * DAY_MS),
      keptRow("https://media.test/timeless", [1]),
    ]);
    const dl = await page.install();
    page.answers.push(answer({ chunks: [FILE] }));
    await dl.fetch(URL_A, {});
    assert.deepEqual([...(await page.partials()).keys()], ["https://media.test/fresh"]);

    // Once per page load: a later download leaves newer stale rows alone.
    await page.putPartials([keptRow("https://media.test/old2", [1], now - 9 * DAY_MS)]);
    page.answers.push(answer({ chunks: [FILE] }));
    await dl.fetch(URL_A, {});
    assert.ok((await page.partials()).has("https://media.test/old2"));
  });

  test("an answer past the media service's cap gives nothing and keeps nothing", async () => {
    // Sizes only: the bytes of half a gigabyte are not needed to count them.
    class SizeBlob {
      constructor(parts = []) {
        this.size = parts.reduce((n, p) => n + (p.size ?? p.length ?? p.byteLength ?? 0), 0);
      }
      async arrayBuffer() {
        return new ArrayBuffer(0);
      }
    }
    const big = { length: 300_000_000 };
    const cases = [
      { what: "announced by content-length", answers: [answer({ headers: { "content-length": "500000001" }, chunks: [FILE] })] },
      {
        what: "announced by content-range",
        partial: true,
        answers: [answer({ status: 206, headers: { "content-range": "bytes 100-599999999/600000000" }, chunks: [FILE] })],
      },
      { what: "received without an announcement", answers: [answer({ chunks: [big, big], end: "hang" })] },
    ];
    for (const c of cases) {
      const page = startPage();
      const dl = await page.install({ Blob: SizeBlob });
      if (c.partial) await withPartial(page, FILE.slice(0, 100));
      page.answers.push(...c.answers);
      assert.equal(await dl.fetch(URL_A, {}), null, c.what);
      assert.equal((await page.partials()).size, 0, c.what);
      assert.ok(page.requests[0].opts.signal.aborted, c.what);
    }
  });

  test("only the engine's own options reach fetch, and nothing throws", async () => {
    const page = startPage();
    const dl = await page.install();
    page.answers.push(answer({ chunks: [FILE] }));
    const blob = await dl.fetch(URL_A, {
      cache: "reload",
      credentials: "include",
      mode: "no-cors",
      method: "POST",
      headers: { authorization: "x" },
      onProgress: () => {
        throw new Error("a caller's bug");
      },
    });
    assert.deepEqual(await bytesOf(blob), FILE);
    assert.deepEqual(Object.keys(page.requests[0].opts).sort(), ["cache", "credentials", "signal"]);

    for (const [what, setUp] of [
      ["no URL", () => {}],
      ["a refused connection", () => page.answers.push(new TypeError("Load failed"))],
      ["a 404", () => page.answers.push(answer({ status: 404, chunks: [FILE] }))],
      ["a body that cannot be read", () => page.answers.push(answer({ chunks: [FILE.slice(0, 3)], end: "cut" }))],
    ]) {
      setUp();
      const url = what === "no URL" ? "" : "https://media.test/" + what.replaceAll(" ", "-");
      assert.equal(await dl.fetch(url, {}), null, what);
    }
  });

  test("without IndexedDB the download still works, it only cannot resume", async () => {
    const page = startPage();
    const broken = {
      open: () => {
        throw new Error("SecurityError");
      },
    };
    const dl = await page.install({ indexedDB: broken });
    page.answers.push(answer({ headers: { "content-length": "300" }, chunks: [FILE.slice(0, 10)], end: "cut" }));
    assert.equal(await dl.fetch(URL_A, {}), null);
    page.answers.push(answer({ chunks: [FILE] }));
    assert.deepEqual(await bytesOf(await dl.fetch(URL_A, {})), FILE);
    assert.equal(rangeOf(page.requests[1]), undefined);
  });
});
