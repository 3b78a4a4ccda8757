// The ZIP listing and entry download, the whole-file download and the
// office conversion, against a mocked fetch and the vendored ZIP library.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { MiB, SCRIPTS, fflate, reply, startPage, zipDeclaring, zipOf, zipRecords } from "./viewer_page.mjs";

const ZIP_URL = "https://media.test/v1/media/blob/generations/z/1";
const enc = (text) => new TextEncoder().encode(text);

describe("ZIP listing", () => {
  test("entries in the archive's order, folders left out, kept for the downloads", async () => {
    const zip = zipOf({ "docs/": new Uint8Array(0), "docs/a/b.txt": enc("bee"), "top.csv": enc("1,2") });
    const page = startPage({ files: { [ZIP_URL]: zip } });
    assert.equal(await page.answer(SCRIPTS.zipList, ZIP_URL), '["docs/a/b.txt","top.csv"]');
    assert.deepEqual(Object.keys(page.window.__appZipCache[ZIP_URL]).sort(), ["docs/", "docs/a/b.txt", "top.csv"]);
  });

  test("the caps come from the declared sizes, before anything is inflated", async () => {
    const cases = [
      ["one entry declared 129 MiB", zipDeclaring({ "big.bin": 129 * MiB }), "__app_zip_too_large__"],
      ["three of 100 MiB", zipDeclaring({ a: 100 * MiB, b: 100 * MiB, c: 100 * MiB }), "__app_zip_too_large__"],
      ["two of 100 MiB", zipOf({ a: new Uint8Array(100), b: new Uint8Array(100) }), '["a","b"]'],
      ["folders only", zipOf({ "a/": new Uint8Array(0), "a/b/": new Uint8Array(0) }), "[]"],
      ["no ZIP", enc("not a zip at all"), "[]"],
    ];
    for (const [what, zip, expected] of cases) {
      const page = startPage({ files: { [ZIP_URL]: zip } });
      assert.equal(await page.answer(SCRIPTS.zipList, ZIP_URL), expected, what);
      if (expected.startsWith("__")) assert.equal(page.window.__appZipCache?.[ZIP_URL], undefined, what);
    }
  });

  test("an entry whose directory lies about its size is not shown whole", async () => {
    // The library itself stops at the declared size: the entry is cut, never grown.
    const real = new Uint8Array(5 * MiB).fill(7);
    const zip = zipOf({ "lie.bin": real });
    const { dv, central } = zipRecords(zip);
    dv.setUint32(central[0].at + 24, 600_000, true);
    const files = await new Promise((resolve, reject) => fflate.unzip(zip, (e, out) => (e ? reject(e) : resolve(out))));
    assert.equal(files["lie.bin"].length, 600_000);
    // Past the caps by its real size: too large, whatever it declared.
    const page = startPage({ files: { [ZIP_URL]: zip } });
    page.window.fflate = {
      unzip: (bytes, opts, done) => {
        opts.filter({ name: "lie.bin", originalSize: 600_000 });
        done(null, { "lie.bin": new Uint8Array(600_001) });
      },
    };
    assert.equal(await page.answer(SCRIPTS.zipList, ZIP_URL), "__app_zip_too_large__");
  });

  test("without the ZIP library or the file, the answer is []", async () => {
    const page = startPage({ files: { [ZIP_URL]: () => reply(null, 404) } });
    assert.equal(await page.answer(SCRIPTS.zipList, ZIP_URL), "[]");
  });
});

describe("ZIP entry download", () => {
  test("saves an entry under its last path part, from the kept files or a new download", async () => {
    const zip = zipOf({ "docs/a/b.txt": enc("bee"), "noname/": new Uint8Array(0) });
    const page = startPage({ files: { [ZIP_URL]: zip } });
    assert.deepEqual(await page.run(SCRIPTS.zipEntryDownload, { url: ZIP_URL, entry: "docs/a/b.txt" }), []);
    assert.equal(page.requests.length, 1, "nothing kept: the file is downloaded and unzipped");
    await page.run(SCRIPTS.zipEntryDownload, { url: ZIP_URL, entry: "docs/a/b.txt" });
    assert.equal(page.requests.length, 1, "the second save reads the kept files");
    assert.deepEqual(page.saved.map((s) => s.name), ["b.txt", "b.txt"]);
    assert.deepEqual(await page.savedBytes(page.saved[0]), enc("bee"));
    await page.run(SCRIPTS.zipEntryDownload, { url: ZIP_URL, entry: "missing.txt" });
    assert.equal(page.saved.length, 2);
  });

  test("a too-large file saves nothing", async () => {
    const page = startPage({ files: { [ZIP_URL]: zipDeclaring({ "big.bin": 129 * MiB }) } });
    await page.run(SCRIPTS.zipEntryDownload, { url: ZIP_URL, entry: "big.bin" });
    assert.deepEqual(page.saved, []);
    assert.equal(page.window.__appZipCache[ZIP_URL], undefined);
  });
});

describe("whole-file download", () => {
  test("saves the file under its name and reports what it saved", async () => {
    const file = new Uint8Array(1234).fill(9);
    const page = startPage({ files: { [ZIP_URL]: () => new Response(file, { headers: { "content-type": "application/pdf" } }) } });
    const status = await page.answer(SCRIPTS.downloadWholeFile, { url: ZIP_URL, name: "" });
    assert.equal(status, "ok: fetched+clicked, blob_size=1234 blob_type=application/pdf");
    assert.equal(page.saved[0].name, "file");
    // From the network, past an answer a frame left in the engine's cache.
    assert.deepEqual(page.requests[0].opts, { cache: "reload" });
  });

  test("failures name their cause", async () => {
    const page = startPage({ files: { [ZIP_URL]: () => reply(null, 500) } });
    assert.equal(
      await page.answer(SCRIPTS.downloadWholeFile, { url: ZIP_URL, name: "a" }),
      "fetch_returned_null (network/CORS/credentials failure inside the resumable fetch)"
    );
    page.window.__app_resumable_dl.fetch = async () => {
      throw new Error("boom");
    };
    assert.equal(await page.answer(SCRIPTS.downloadWholeFile, { url: ZIP_URL, name: "a" }), "threw: boom");
  });
});

describe("office conversion", () => {
  const DOC = "https://media.test/v1/media/blob/generations/d/1";
  const CHAT = "https://chat.test";
  const convertUrl = `${CHAT}/v1/convert/office-to-pdf?name=${encodeURIComponent("Q3 plan & notes.docx")}`;

  test("posts the document once per URL and answers the PDF's URL", async () => {
    const page = startPage({
      files: {
        [DOC]: enc("docx bytes"),
        [convertUrl]: () => Response.json({ url: "https://media.test/pdf/1" }),
      },
    });
    const input = { url: DOC, name: "Q3 plan & notes.docx", token: "tok" };
    assert.equal(await page.answer(SCRIPTS.convertPdf(CHAT), input), "https://media.test/pdf/1");
    assert.equal(await page.answer(SCRIPTS.convertPdf(CHAT), input), "https://media.test/pdf/1");
    const posts = page.requests.filter((r) => r.opts.method === "POST");
    assert.equal(posts.length, 1);
    assert.deepEqual(posts[0].opts.headers, { Authorization: "Bearer tok", "Content-Type": "application/octet-stream" });
    assert.deepEqual(new Uint8Array(posts[0].opts.body), enc("docx bytes"));
    assert.deepEqual(page.requests[0].opts, {});
  });

  test("every failure answers empty text and keeps nothing", async () => {
    const cases = [
      ["no token", { token: "" }, () => Response.json({ url: "u" })],
      ["a refused conversion", {}, () => reply(null, 500)],
      ["an answer without url", {}, () => Response.json({})],
      ["an empty url", {}, () => Response.json({ url: "" })],
      ["no JSON", {}, () => new Response("<html>")],
    ];
    for (const [what, change, convert] of cases) {
      const page = startPage({ files: { [DOC]: enc("d"), [convertUrl]: convert } });
      const input = { url: DOC, name: "Q3 plan & notes.docx", token: "tok", ...change };
      assert.equal(await page.answer(SCRIPTS.convertPdf(CHAT), input), "", what);
      assert.deepEqual(page.window.__appPdfCache, {}, what);
    }
  });
});
