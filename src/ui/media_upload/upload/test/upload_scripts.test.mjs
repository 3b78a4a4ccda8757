// The upload's page scripts as the native side evaluates them: the transfer
// functions with one call, and the preparation (the staging prelude, the
// two constants, the pipeline, one call). fetch is a mock per test; the
// attachment staging store is fake-indexeddb.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const require = createRequire(path.join(nodeModulesHome, "package.json"));
const { IDBFactory } = require("fake-indexeddb");

const TRANSFER = readFileSync(path.join(here, "../page/upload_transfer.js"), "utf8");
const PREPARE = readFileSync(path.join(here, "../page/upload_prepare.js"), "utf8");
const PRELUDE = readFileSync(path.join(here, "../../page/staging_db.js"), "utf8");
const MEDIA = "https://media.test";

const AsyncFunction = Object.getPrototypeOf(async () => {}).constructor;
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// One evaluation: `body` runs with the page's globals given here; the
// answers the script sent are collected.
function evaluate(body, { window = {}, fetch, received = [], indexedDB = new IDBFactory(), extra = {} } = {}) {
  const sent = [];
  const queue = [...received];
  const veltra = { recv: async () => queue.shift(), send: (value) => sent.push(value) };
  const names = ["veltra", "window", "fetch", "indexedDB", ...Object.keys(extra)];
  const run = new AsyncFunction(...names, body);
  const result = run(veltra, window, fetch, indexedDB, ...Object.values(extra));
  return { sent, result, window };
}

const transfer = (call, options) => evaluate(`${TRANSFER}\nreturn await ${call};`, options);

// A fetch that answers each call with the next status (200 once they run
// out) and records what was asked.
function mockFetch(statuses = [], { inspect } = {}) {
  const calls = [];
  let inFlight = 0;
  let maxInFlight = 0;
  const fetch = async (url, init = {}) => {
    inFlight++;
    maxInFlight = Math.max(maxInFlight, inFlight);
    calls.push({ url, init });
    if (inspect) inspect(url, init);
    await new Promise((resolve) => setImmediate(resolve));
    inFlight--;
    const status = statuses.length > 0 ? statuses.shift() : 200;
    if (status instanceof Error) throw status;
    return new Response(null, { status });
  };
  return { fetch, calls, maxInFlight: () => maxInFlight };
}

const bytesOf = (n) => new Blob([Uint8Array.from({ length: n }, (_, i) => i % 251)]);
// A page whose slots hold these Blobs by token.
const slotsWith = (entries) => ({ __app_upload_slots: new Map(Object.entries(entries)) });
const slotWith = (token, blob) => slotsWith({ [token]: blob });
const slotOf = (window, token) => window.__app_upload_slots?.get(token);
const sizeOf = (body) => (body instanceof Blob ? body.size : -1);

test("the single PUT empties the slot first and sends neither bearer nor device header", async (t) => {
  await t.test("ok", async () => {
    const window = slotWith("a", bytesOf(10));
    let slotWhileSending;
    const net = mockFetch([200], { inspect: () => (slotWhileSending = slotOf(window, "a")) });
    const page = transfer(`putSingleUpload(veltra, "a", "${MEDIA}/v1/media/proxy-put/x", "image/webp")`, {
      window,
      fetch: net.fetch,
    });
    assert.equal(await page.result, "ok");
    assert.deepEqual(page.sent, ["ok"]);
    assert.equal(slotWhileSending, undefined);
    const [{ url, init }] = net.calls;
    assert.equal(url, `${MEDIA}/v1/media/proxy-put/x`);
    assert.equal(init.method, "PUT");
    assert.deepEqual(init.headers, {
      "content-type": "image/webp",
      "cache-control": "public, max-age=31536000, immutable",
    });
    assert.ok(init.body instanceof Blob, "the Blob itself, which the engine sends from its file");
    assert.equal(init.body.size, 10);
  });

  await t.test("a refusal, a thrown fetch, no bytes, another preparation's bytes", async () => {
    const cases = [
      { window: slotWith("a", bytesOf(1)), statuses: [503], answer: "ERR:b2_put_failed_503", fetches: 1 },
      { window: slotWith("a", bytesOf(1)), statuses: [new TypeError("Load failed")], answer: "ERR:Load failed", fetches: 1 },
      { window: {}, statuses: [], answer: "ERR:upload_bytes_missing", fetches: 0 },
      { window: slotWith("other", bytesOf(1)), statuses: [], answer: "ERR:upload_bytes_missing", fetches: 0 },
    ];
    for (const c of cases) {
      const net = mockFetch(c.statuses);
      const page = transfer(`putSingleUpload(veltra, "a", "u", "t")`, { window: c.window, fetch: net.fetch });
      assert.equal(await page.result, c.answer);
      assert.equal(net.calls.length, c.fetches, c.answer);
      assert.equal(slotOf(c.window, "a"), undefined, c.answer);
    }
    assert.ok(slotOf(cases[3].window, "other"), "another upload's slot stays");
  });
});

test("parts go one at a time, skip the landed ones and keep the bytes until the last", async (t) => {
  await t.test("landed 1 and 2 of 4: only 3 and 4", async () => {
    const window = slotWith("a", bytesOf(31));
    const net = mockFetch();
    const page = transfer(`putUploadParts(veltra, "a", 8, "${MEDIA}/p/tok", [1, 2])`, { window, fetch: net.fetch });
    assert.equal(await page.result, "ok");
    assert.deepEqual(net.calls.map((c) => c.url), [`${MEDIA}/p/tok/3`, `${MEDIA}/p/tok/4`]);
    assert.deepEqual(net.calls.map((c) => sizeOf(c.init.body)), [8, 7]);
    const sent = new Uint8Array(await net.calls[1].init.body.arrayBuffer());
    assert.deepEqual([...sent], Array.from({ length: 7 }, (_, i) => (24 + i) % 251), "part 4 is bytes 24 to 30");
    assert.equal(net.calls[0].init.headers, undefined, "parts carry no headers");
    assert.equal(net.maxInFlight(), 1);
    assert.equal(slotOf(window, "a"), undefined, "emptied after the last part");
  });

  await t.test("an empty object still sends part 1", async () => {
    const window = slotWith("a", new Blob([]));
    const net = mockFetch();
    assert.equal(await transfer(`putUploadParts(veltra, "a", 8, "b", [])`, { window, fetch: net.fetch }).result, "ok");
    assert.deepEqual(net.calls.map((c) => [c.url, sizeOf(c.init.body)]), [["b/1", 0]]);
  });

  await t.test("three attempts, 500 ms then 1000 ms apart", async () => {
    const window = slotWith("a", bytesOf(4));
    const net = mockFetch([503, 502]);
    const started = Date.now();
    assert.equal(await transfer(`putUploadParts(veltra, "a", 8, "b", [])`, { window, fetch: net.fetch }).result, "ok");
    assert.equal(net.calls.length, 3);
    assert.ok(Date.now() - started >= 1450, "waited 500 + 1000 ms");
  });

  await t.test("410 is expired at once; three failures give the last; the bytes stay", async () => {
    const cases = [
      { statuses: [410], answer: "ERR:expired", fetches: 1 },
      { statuses: [500, 500, 404], answer: "ERR:put_part_http_404", fetches: 3 },
    ];
    for (const c of cases) {
      const window = slotWith("a", bytesOf(4));
      const net = mockFetch(c.statuses);
      assert.equal(await transfer(`putUploadParts(veltra, "a", 8, "b", [])`, { window, fetch: net.fetch }).result, c.answer);
      assert.equal(net.calls.length, c.fetches);
      assert.ok(slotOf(window, "a"), "a restart finds the bytes");
    }
  });

  await t.test("another preparation's bytes are not sent", async () => {
    const window = slotWith("other", bytesOf(4));
    const net = mockFetch();
    assert.equal(
      await transfer(`putUploadParts(veltra, "a", 8, "b", [])`, { window, fetch: net.fetch }).result,
      "ERR:upload_bytes_missing",
    );
    assert.equal(net.calls.length, 0);
    assert.ok(slotOf(window, "other"));
  });
});

test("the discard empties only its own preparation's slot", async () => {
  const window = slotsWith({ a: bytesOf(1), b: bytesOf(2) });
  const page = transfer(`discardUploadBytes(veltra, "a")`, { window });
  assert.equal(await page.result, "ok");
  assert.deepEqual(page.sent, ["ok"]);
  assert.equal(slotOf(window, "a"), undefined);
  assert.equal(slotOf(window, "b").size, 2);
  assert.equal(await transfer(`discardUploadBytes(veltra, "gone")`, { window: {} }).result, "ok");
});

// --- preparation ---

const HEAD = `const __appMediaToken = "tok\\"en";\nconst __appMediaApiBase = "${MEDIA}";\n`;

async function stageRaw(indexedDB, id, blob) {
  const evaluation = evaluate(
    `${PRELUDE}\nconst db = await attachRawDb();\nawait stagingTransaction(db, "raw", "readwrite", "put", (s) => { s.put(blob, id); });\ndb.close();`,
    { indexedDB, extra: { blob, id } },
  );
  await evaluation.result;
}

function prepareStaged(request, { indexedDB, fetch, slot = "slot-1" }) {
  return evaluate(
    `${PRELUDE}\nconst __req = await veltra.recv();\n${HEAD}${PREPARE}\nreturn await prepareStagedUpload(__req, ${JSON.stringify(slot)});`,
    { indexedDB, fetch, received: [request] },
  );
}

// A normalisation service: answers WebP bytes, or the status given.
function normalizer(status = 200, type = "image/webp") {
  const calls = [];
  const fetch = async (url, init) => {
    calls.push({ url, init });
    if (status !== 200) return new Response("no", { status });
    return new Response(new Blob([Uint8Array.from([82, 73, 70, 70])], { type }), { status: 200, headers: { "content-type": type } });
  };
  return { fetch, calls };
}

test("a staged file is prepared, hashed and parked under its preparation's token", async (t) => {
  await t.test("a PDF as it is", async () => {
    const indexedDB = new IDBFactory();
    const bytes = Uint8Array.from([1, 2, 3, 4]);
    await stageRaw(indexedDB, "f1", new File([bytes], "a.pdf", { type: "application/pdf" }));
    const page = prepareStaged({ id: "f1", compress: true }, { indexedDB });
    const answer = await page.result;
    assert.deepEqual(page.sent, [answer]);
    assert.equal(answer, JSON.stringify({ content_hash: sha256(bytes), mime: "application/pdf", byte_size: 4, kind: "file" }));
    assert.deepEqual([...new Uint8Array(await slotOf(page.window, "slot-1").arrayBuffer())], [1, 2, 3, 4]);
  });

  await t.test("a file without a type goes as octet-stream", async () => {
    const indexedDB = new IDBFactory();
    await stageRaw(indexedDB, "f2", new File([Uint8Array.from([9])], "x"));
    const answer = JSON.parse(await prepareStaged({ id: "f2", compress: false }, { indexedDB }).result);
    assert.equal(answer.mime, "application/octet-stream");
    assert.equal(answer.kind, "file");
  });

  await t.test("kinds the service does not take, and a file that is gone", async () => {
    const indexedDB = new IDBFactory();
    await stageRaw(indexedDB, "md", new File([Uint8Array.from([35])], "n.md", { type: "text/markdown" }));
    await stageRaw(indexedDB, "csv", new File([Uint8Array.from([44])], "t.csv", { type: "text/csv" }));
    await stageRaw(indexedDB, "ogg", new File([Uint8Array.from([1])], "v.ogg", { type: "audio/ogg" }));
    const cases = [
      ["md", "ERR:unsupported_kind_text/markdown"],
      ["gone", "ERR:blob_missing"],
    ];
    for (const [id, answer] of cases) {
      const page = prepareStaged({ id, compress: false }, { indexedDB });
      assert.equal(await page.result, answer);
      assert.equal(page.window.__app_upload_slots, undefined, "nothing parked");
    }
    for (const id of ["csv", "ogg"]) {
      assert.equal(JSON.parse(await prepareStaged({ id, compress: true }, { indexedDB }).result).kind, "file", id);
    }
  });

  await t.test("a photo: normalised to WebP when compressed, sent as it is when not", async () => {
    const indexedDB = new IDBFactory();
    const png = Uint8Array.from([137, 80, 78, 71]);
    await stageRaw(indexedDB, "p", new File([png], "p.png", { type: "image/png" }));

    const service = normalizer();
    const compressed = JSON.parse(await prepareStaged({ id: "p", compress: true }, { indexedDB, fetch: service.fetch }).result);
    assert.equal(compressed.mime, "image/webp");
    assert.equal(compressed.kind, "image");
    assert.equal(compressed.content_hash, sha256(Uint8Array.from([82, 73, 70, 70])));
    const [{ url, init }] = service.calls;
    assert.equal(url, `${MEDIA}/v1/media/normalize-photo`);
    assert.equal(init.method, "POST");
    assert.deepEqual(init.headers, { Authorization: 'Bearer tok"en', "Content-Type": "application/octet-stream" });

    const untouched = normalizer();
    const original = JSON.parse(await prepareStaged({ id: "p", compress: false }, { indexedDB, fetch: untouched.fetch }).result);
    assert.equal(original.mime, "image/png");
    assert.equal(original.content_hash, sha256(png));
    assert.equal(untouched.calls.length, 0);

    for (const [service, answer] of [
      [normalizer(502), "ERR:photo_normalize_http_502"],
      [normalizer(200, "image/png"), "ERR:image_webp_encode_failed"],
    ]) {
      assert.equal(await prepareStaged({ id: "p", compress: true }, { indexedDB, fetch: service.fetch }).result, answer);
    }
  });
});

test("the cap: 500,000,000 bytes pass, one more does not; an over-cap video needs a recorder", async () => {
  const page = evaluate(`${HEAD}${PREPARE}\nreturn { compressBlobForUpload };`);
  const { compressBlobForUpload } = await page.result;
  const sized = (size, type) => ({ size, type });
  const atCap = sized(500_000_000, "application/pdf");
  assert.equal(await compressBlobForUpload(atCap, "", true), atCap);
  await assert.rejects(compressBlobForUpload(sized(500_000_001, "application/pdf"), "", true), {
    message: "This upload is over 500 MB. Sent without compression -- only up to 500 MB is supported.",
  });
  await assert.rejects(compressBlobForUpload(sized(500_000_001, "image/png"), "", false), {
    message: "This upload is over 500 MB. Sent without compression -- only up to 500 MB is supported.",
  });
  const video = sized(400_000_000, "video/mp4");
  assert.equal(await compressBlobForUpload(video, "", true), video, "a video under the cap is never re-encoded");
  // No canvas capture in this page: nothing can re-encode.
  await assert.rejects(compressBlobForUpload(sized(600_000_000, "video/mp4"), "", true), {
    message: "media_recorder_unsupported",
  });
});

test("a data URL goes byte for byte; an empty one answers the empty text", async () => {
  const bytes = Uint8Array.from([0, 255, 10, 13]);
  const url = "data:audio/ogg;base64," + Buffer.from(bytes).toString("base64");
  const run = (dataUrl) =>
    evaluate(`const dataUrl = await veltra.recv();\n${HEAD}${PREPARE}\nreturn await prepareDataUrlUpload(dataUrl, "s");`, {
      fetch: globalThis.fetch,
      received: [dataUrl],
    });
  const page = run(url);
  assert.equal(await page.result, JSON.stringify({ content_hash: sha256(bytes), mime: "audio/ogg", byte_size: 4, kind: "file" }));
  assert.equal(slotOf(page.window, "s").size, 4);

  const empty = run("");
  assert.equal(await empty.result, "");
  assert.deepEqual(empty.sent, [""]);
  assert.equal(empty.window.__app_upload_slots, undefined);
});

test("uploads at once keep their own slots: each PUT sends its own preparation's bytes", async () => {
  // A chat file and a ticket file prepared one after the other, then sent
  // in the other order: neither takes the other's bytes, and a late
  // preparation (one the native side gave up on) leaves the others alone.
  const indexedDB = new IDBFactory();
  await stageRaw(indexedDB, "a", new File([Uint8Array.from([1])], "a.pdf", { type: "application/pdf" }));
  await stageRaw(indexedDB, "b", new File([Uint8Array.from([2, 2])], "b.pdf", { type: "application/pdf" }));
  const window = {};
  const prepare = (id, slot) =>
    evaluate(
      `${PRELUDE}\nconst __req = await veltra.recv();\n${HEAD}${PREPARE}\nreturn await prepareStagedUpload(__req, "${slot}");`,
      { indexedDB, window, received: [{ id, compress: false }] },
    ).result;
  await Promise.all([prepare("a", "slot-a"), prepare("b", "slot-b")]);
  const bodies = [];
  const net = mockFetch([], { inspect: (url, init) => bodies.push(init.body) });
  assert.equal(await transfer(`putSingleUpload(veltra, "slot-b", "u", "t")`, { window, fetch: net.fetch }).result, "ok");
  assert.equal(await transfer(`putUploadParts(veltra, "slot-a", 8, "p", [])`, { window, fetch: net.fetch }).result, "ok");
  assert.deepEqual(await Promise.all(bodies.map(async (b) => [...new Uint8Array(await b.arrayBuffer())])), [[2, 2], [1]]);
  assert.equal(window.__app_upload_slots.size, 0);
});

// The host's upload hash (desktop_host/upload_hash_route.h) as a fetch: a
// slice is taken only at the offset the hash holds, and the digest only at
// the size it holds. `refuse` answers every request with that status.
function hashingHost({ refuse } = {}) {
  const hashes = new Map();
  const requests = [];
  const fetch = async (url, init = {}) => {
    const address = new URL(url);
    assert.equal(`${address.protocol}//${address.host}/`, "appmedia://upload-hash/");
    const id = address.pathname.slice(1);
    requests.push({ id, query: address.search, method: init.method, bytes: init.body?.byteLength, token: init.headers?.["veltra-token"] });
    if (refuse) return new Response("no", { status: refuse });
    const held = hashes.get(id);
    if (init.method === "PUT") {
      const at = Number(address.searchParams.get("at"));
      if (at !== 0 && at !== held?.size) return new Response("", { status: 409 });
      const hash = at === 0 ? { digest: createHash("sha256"), size: 0 } : held;
      assert.ok(init.body instanceof ArrayBuffer, "a buffer: the engine sends no Blob to our schemes");
      const bytes = new Uint8Array(init.body);
      hash.digest.update(bytes);
      hash.size += bytes.length;
      hashes.set(id, hash);
      return new Response("ok");
    }
    hashes.delete(id);
    if ((held?.size ?? 0) !== Number(address.searchParams.get("size"))) return new Response("", { status: 409 });
    return new Response(held ? held.digest.digest("hex") : sha256(new Uint8Array()));
  };
  return { fetch, requests };
}

function hashFunction(host) {
  return evaluate(`${HEAD}${PREPARE}\nreturn computeContentHash;`, {
    window: { ipc: { token: "win" } },
    fetch: host.fetch,
    extra: { crypto: globalThis.crypto },
  }).result;
}

test("a large object is hashed by the host a slice at a time, a small one by the engine's digest", async () => {
  const bytes = Uint8Array.from({ length: 1000 }, (_, i) => (i * 37 + (i >> 3)) % 256);
  const slice = 64;
  for (const size of [0, 1, 63, 64, 65, 128, 129, 1000]) {
    const host = hashingHost();
    const computeContentHash = await hashFunction(host);
    const hex = await computeContentHash(new Blob([bytes.subarray(0, size)]), "slot-9", slice);
    assert.equal(hex, sha256(bytes.subarray(0, size)), `${size} bytes`);
    if (size <= slice) {
      assert.deepEqual(host.requests, [], `${size} bytes: no request`);
      continue;
    }
    const parts = Math.ceil(size / slice);
    assert.deepEqual(
      host.requests,
      [
        ...Array.from({ length: parts }, (_, i) => ({
          id: "slot-9", query: `?at=${i * slice}`, method: "PUT", bytes: Math.min(slice, size - i * slice), token: "win",
        })),
        { id: "slot-9", query: `?size=${size}`, method: "GET", bytes: undefined, token: "win" },
      ],
      `${size} bytes`,
    );
  }
});

test("a hash the host refuses, or a file that reads short, fails rather than hashing what it got", async () => {
  const shrinking = {
    size: 20,
    slice: (start, end) => new Blob([new Uint8Array(Math.max(0, Math.min(end, 12) - start))]),
  };
  const cases = [
    { what: "reads short", host: hashingHost(), blob: shrinking, message: "upload_read_short" },
    { what: "no body reached the host", host: hashingHost({ refuse: 400 }), blob: new Blob([new Uint8Array(20)]), message: "upload_hash_failed_400" },
  ];
  for (const c of cases) {
    const computeContentHash = await hashFunction(c.host);
    await assert.rejects(computeContentHash(c.blob, "s", 8), { message: c.message }, c.what);
  }
});

// A page that can re-encode: a video element that plays `seconds` long in a
// few milliseconds, a canvas that captures, a recorder that makes MP4.
function recordingPage(seconds) {
  const video = () => {
    const element = { duration: seconds, videoWidth: 1920, videoHeight: 1080, ended: false, paused: false };
    Object.defineProperty(element, "src", {
      set() {
        setTimeout(() => element.onloadedmetadata && element.onloadedmetadata(), 1);
      },
    });
    element.play = async () => {
      setTimeout(() => {
        element.ended = true;
        element.onended && element.onended();
      }, 5);
    };
    return element;
  };
  const canvas = () => ({ getContext: () => ({ drawImage() {} }), captureStream: () => ({ addTrack() {} }) });
  class MediaRecorder {
    static isTypeSupported(type) {
      return type === "video/mp4";
    }
    constructor(stream, options) {
      this.options = options;
      this.state = "inactive";
    }
    start() {
      this.state = "recording";
    }
    requestData() {}
    stop() {
      this.state = "inactive";
      this.ondataavailable({ data: new Blob([Uint8Array.from([0, 0, 0, 24])], { type: "video/mp4" }) });
      this.onstop();
    }
  }
  function HTMLCanvasElement() {}
  HTMLCanvasElement.prototype.captureStream = () => {};
  return {
    document: { createElement: (tag) => (tag === "video" ? video() : canvas()) },
    URL: { createObjectURL: () => "blob:video", revokeObjectURL() {} },
    MediaRecorder,
    HTMLCanvasElement,
    requestAnimationFrame: (step) => setTimeout(step, 0),
  };
}

test("an over-cap video is re-encoded with progress on the way, or refused at once when too long", async () => {
  const run = (seconds) => {
    const page = evaluate(`${HEAD}${PREPARE}\nreturn { compressBlobForUpload };`, { extra: recordingPage(seconds) });
    return page;
  };
  const short = run(60);
  const { compressBlobForUpload } = await short.result;
  const out = await compressBlobForUpload({ size: 600_000_000, type: "video/mp4" }, "", true);
  assert.equal(out.type, "video/mp4");
  assert.equal(out.size, 4);
  assert.ok(short.sent.includes("progress"), "the native side hears the page is still at work");

  const long = run(20_000);
  await assert.rejects((await long.result).compressBlobForUpload({ size: 600_000_000, type: "video/mp4" }, "", true), {
    message:
      "media_too_large: this video is ~333 min long — more than the ~230 min that can fit under 500 MB even at minimum quality",
  });
  assert.deepEqual(long.sent, [], "refused before any re-encode");
});
