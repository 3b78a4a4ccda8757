// The PDF page's work under Node: the file it accepts from its query, and
// its pages drawn through a stand-in for pdf.js into jsdom's document.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { COULDNT_RENDER, MAX_PAGES, pdfFileFrom, showPdf } from "../pdf_page/pdf_pages.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");

// A pdf.js of `pages` pages (width, height at scale 1); `failOpen` rejects
// the document, `failPage` the drawing of that page.
function fakePdfjs({ pages = [[612, 792]], failOpen = false, failPage = 0 } = {}) {
  const lib = { opened: [], drawn: [] };
  lib.getDocument = (params) => {
    lib.opened.push(params);
    const pdf = {
      numPages: pages.length,
      getPage: async (n) => ({
        getViewport: ({ scale }) => ({ width: pages[n - 1][0] * scale, height: pages[n - 1][1] * scale }),
        render: ({ canvasContext }) => {
          assert.ok(canvasContext, "a drawing context");
          if (n === failPage) return { promise: Promise.reject(new Error("bad page")) };
          lib.drawn.push(n);
          return { promise: Promise.resolve() };
        },
      }),
    };
    return { promise: failOpen ? Promise.reject(new Error("Invalid PDF structure.")) : Promise.resolve(pdf) };
  };
  return lib;
}

function container() {
  const { window } = new JSDOM("<div id='pages'></div>");
  window.HTMLCanvasElement.prototype.getContext = () => ({});
  return window.document.getElementById("pages");
}

const pageCanvases = (box) => Array.from(box.querySelectorAll("canvas[data-pdf-page]"));

describe("the file parameter", () => {
  test("only a whole https URL is taken", () => {
    const cases = [
      ["?file=https%3A%2F%2Fm.test%2Fv1%2Fmedia%2Fblob%2Fr.pdf%3Fv%3D2", "https://m.test/v1/media/blob/r.pdf?v=2"],
      ["?file=https%3A%2F%2Fm.test%2Fa%20b.pdf", "https://m.test/a%20b.pdf"],
      ["?file=HTTPS%3A%2F%2Fm.test%2Fr.pdf", "https://m.test/r.pdf"],
      ["", null],
      ["?file=", null],
      ["?other=https%3A%2F%2Fm.test%2Fr.pdf", null],
      ["?file=http%3A%2F%2Fm.test%2Fr.pdf", null],
      ["?file=javascript%3Aalert(1)", null],
      ["?file=veltra%3A%2F%2Findex.html%2F__events", null],
      ["?file=%2Fv1%2Fmedia%2Fblob%2Fr.pdf", null],
      ["?file=https%3A%2F%2Fu%3Ap%40m.test%2Fr.pdf", null],
      ["?file=%%", null],
    ];
    for (const [search, expected] of cases) assert.equal(pdfFileFrom(search), expected, search);
  });
});

describe("showing a PDF", () => {
  test("every page gets a canvas in order, each drawn, from a document opened without eval", async () => {
    const lib = fakePdfjs({ pages: [[612, 792], [792, 612], [612, 792]] });
    const box = container();
    await showPdf(lib, "https://m.test/r.pdf", box);
    assert.deepEqual(lib.opened, [{ url: "https://m.test/r.pdf", isEvalSupported: false, enableXfa: false }]);
    assert.deepEqual(pageCanvases(box).map((c) => c.getAttribute("data-pdf-page")), ["1", "2", "3"]);
    assert.deepEqual(lib.drawn.sort(), [1, 2, 3]);
    assert.ok(pageCanvases(box).every((c) => c.getAttribute("data-pdf-drawn") === "1"));
    // The landscape page is drawn in its own shape.
    const [, wide] = pageCanvases(box);
    assert.ok(wide.width > wide.height, `${wide.width}x${wide.height}`);
  });

  test("a file that claims more pages than the cap gets canvases for the first ones only", async () => {
    const lib = fakePdfjs({ pages: Array.from({ length: MAX_PAGES + 5 }, () => [10, 10]) });
    const box = container();
    await showPdf(lib, "https://m.test/r.pdf", box);
    assert.equal(pageCanvases(box).length, MAX_PAGES);
  });

  test("a page of an absurd shape is drawn coarser, within the pixel cap", async () => {
    const lib = fakePdfjs({ pages: [[10, 200000]] });
    const box = container();
    await showPdf(lib, "https://m.test/r.pdf", box);
    const [tall] = pageCanvases(box);
    assert.deepEqual(lib.drawn, [1]);
    assert.ok(tall.width * tall.height <= 16 * 1024 * 1024, `${tall.width}x${tall.height}`);
    assert.ok(tall.height > tall.width * 10000, `${tall.width}x${tall.height}`);
  });

  test("no file, or one pdf.js cannot open, shows the message and no canvas", async () => {
    for (const [what, lib, url] of [
      ["no file", fakePdfjs(), null],
      ["not a PDF", fakePdfjs({ failOpen: true }), "https://m.test/r.pdf"],
    ]) {
      const box = container();
      await showPdf(lib, url, box);
      assert.equal(pageCanvases(box).length, 0, what);
      assert.equal(box.querySelector("[data-pdf-message]").textContent, COULDNT_RENDER, what);
      if (!url) assert.deepEqual(lib.opened, [], what);
    }
  });

  test("a page that cannot be drawn leaves the others drawn", async () => {
    const lib = fakePdfjs({ pages: [[612, 792], [612, 792], [612, 792]], failPage: 2 });
    const box = container();
    await showPdf(lib, "https://m.test/r.pdf", box);
    assert.deepEqual(lib.drawn.sort(), [1, 3]);
    assert.equal(pageCanvases(box).length, 3);
    assert.equal(pageCanvases(box)[1].hasAttribute("data-pdf-drawn"), false);
  });
});
