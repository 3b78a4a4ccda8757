// The PDF page's work under Node: the file it accepts from its query, the
// links it lets the document open, and the viewer with its bar, through
// stand-ins for pdf.js and its viewer parts in jsdom's document.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import {
  COULDNT_RENDER,
  MAX_PAGES,
  cappedDocument,
  externalLink,
  findResultText,
  pageNumberFrom,
  pdfFileFrom,
  showPdf,
} from "../pdf_page/pdf_pages.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");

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


describe("the document's links", () => {
  test("only whole http and https URLs without user information are opened", () => {
    const cases = [
      ["https://example.com/a?b=1#c", "https://example.com/a?b=1#c"],
      ["http://example.com", "http://example.com/"],
      ["HTTPS://EXAMPLE.com/x", "https://example.com/x"],
      ["mailto:a@example.com", null],
      ["javascript:alert(1)", null],
      ["java\tscript:alert(1)", null],
      ["veltra://index.html/__events", null],
      ["file:///etc/passwd", null],
      ["data:text/html,x", null],
      ["https://user:pw@example.com/", null],
      [" https://example.com/", null],
      ["/relative", null],
      ["", null],
      [null, null],
    ];
    for (const [url, expected] of cases) assert.equal(externalLink(url), expected, String(url));
  });
});

describe("the bar's texts", () => {
  test("a typed page number counts only when it names a page", () => {
    const cases = [["3", 3], [" 12 ", 12], ["1", 1], ["0", null], ["13", null], ["-1", null], ["2.5", null],
                   ["", null], ["1e1", null], ["99999999999", null]];
    for (const [text, expected] of cases) assert.equal(pageNumberFrom(text, 12), expected, text);
  });

  test("the find result names the match and the count", () => {
    assert.equal(findResultText("", { current: 0, total: 0 }, 0), "");
    assert.equal(findResultText("会议", { current: 2, total: 5 }, 0), "2 of 5");
    assert.equal(findResultText("会议", { current: 0, total: 3 }, 3), "1 of 3");
    assert.equal(findResultText("zzz", { current: 0, total: 0 }, 1), "No matches");
    assert.equal(findResultText("zzz", undefined, 1), "No matches");
  });
});

// Stand-ins for pdf.js (`pages` pages; `failOpen` rejects the document) and
// its viewer parts, recording what the page asks of them.
function fakePdfjs({ pages = 3, failOpen = false } = {}) {
  const lib = { opened: [], AnnotationMode: { ENABLE: 1 } };
  lib.pdf = { numPages: pages, fingerprints: ["f"], getPage: async (n) => ({ n }) };
  lib.getDocument = (params) => {
    lib.opened.push(params);
    return { promise: failOpen ? Promise.reject(new Error("Invalid PDF structure.")) : Promise.resolve(lib.pdf) };
  };
  return lib;
}

function fakeParts() {
  const made = {};
  class EventBus {
    constructor() {
      this.listeners = {};
      this.dispatched = [];
      made.eventBus = this;
    }
    on(name, fn) {
      (this.listeners[name] ??= []).push(fn);
    }
    dispatch(name, data) {
      this.dispatched.push([name, data]);
      for (const fn of this.listeners[name] ?? []) fn(data);
    }
  }
  class PDFLinkService {
    constructor(options) {
      this.options = options;
      made.linkService = this;
    }
    setViewer(viewer) {
      this.viewer = viewer;
    }
    setDocument(doc) {
      this.doc = doc;
    }
    addLinkAttributes(link, url, newWindow) {
      link.href = url;
      link.target = newWindow ? "_blank" : "";
    }
  }
  class PDFFindController {
    constructor(options) {
      this.options = options;
    }
  }
  class PDFViewer {
    constructor(options) {
      this.options = options;
      this.currentPageNumber = 1;
      this.calls = [];
      made.viewer = this;
    }
    setDocument(doc) {
      this.doc = doc;
    }
    nextPage() {
      this.calls.push("next");
    }
    previousPage() {
      this.calls.push("previous");
    }
    increaseScale() {
      this.calls.push("in");
    }
    decreaseScale() {
      this.calls.push("out");
    }
  }
  return { made, parts: { EventBus, PDFLinkService, PDFFindController, PDFViewer, LinkTarget: { BLANK: 2 } } };
}

const BAR = `<div id="bar" hidden>
  <button data-pdf-previous-page></button><button data-pdf-next-page></button>
  <input data-pdf-page-number><span data-pdf-page-count></span>
  <button data-pdf-zoom-out></button><span data-pdf-zoom-level></span><button data-pdf-zoom-in></button>
  <button data-pdf-fit-width></button>
  <input data-pdf-find><span data-pdf-find-result></span>
  <button data-pdf-find-previous></button><button data-pdf-find-next></button>
</div><div id="pages"><div class="pdfViewer"></div></div>`;

async function show({ pages = 3, failOpen = false, url = "https://m.test/r.pdf" } = {}) {
  const { window } = new JSDOM(BAR);
  const doc = window.document;
  const lib = fakePdfjs({ pages, failOpen });
  const { made, parts } = fakeParts();
  const container = doc.getElementById("pages");
  const bar = doc.getElementById("bar");
  const viewer = await showPdf({ pdfjs: lib, parts, url, container, bar, cMapUrl: "veltra://pdf-viewer/cmaps/",
                                 standardFontDataUrl: "veltra://pdf-viewer/standard_fonts/" });
  const $ = (name) => bar.querySelector(`[data-pdf-${name}]`);
  const type = (input, text) => {
    input.value = text;
    input.dispatchEvent(new window.Event("input"));
  };
  const key = (target, key, shiftKey = false) =>
    target.dispatchEvent(new window.KeyboardEvent("keydown", { key, shiftKey, bubbles: true }));
  return { window, doc, lib, made, container, bar, viewer, $, type, key };
}

describe("showing a PDF", () => {
  test("the document opens without eval, with the character maps and the standard fonts", async () => {
    const { lib, made, viewer, bar } = await show();
    assert.deepEqual(lib.opened, [{
      url: "https://m.test/r.pdf", isEvalSupported: false, enableXfa: false, cMapUrl: "veltra://pdf-viewer/cmaps/",
      cMapPacked: true, standardFontDataUrl: "veltra://pdf-viewer/standard_fonts/",
    }]);
    assert.equal(viewer, made.viewer);
    assert.equal(made.viewer.doc, lib.pdf);
    assert.equal(made.linkService.doc, lib.pdf);
    assert.equal(made.linkService.viewer, made.viewer);
    assert.equal(made.viewer.options.textLayerMode, 1, "the text can be selected and searched");
    assert.equal(made.viewer.options.findController.options.linkService, made.linkService);
    assert.equal(bar.hidden, false);
    made.eventBus.dispatch("pagesinit", {});
    assert.equal(made.viewer.currentScaleValue, "page-width");
  });

  test("no file, or one pdf.js cannot open, shows the message and no bar", async () => {
    for (const [what, options] of [["no file", { url: null }], ["not a PDF", { failOpen: true }]]) {
      const { lib, container, bar, viewer } = await show(options);
      assert.equal(viewer, null, what);
      assert.equal(container.querySelector("[data-pdf-message]").textContent, COULDNT_RENDER, what);
      assert.equal(bar.hidden, true, what);
      if (!options.url && options.url !== undefined) assert.deepEqual(lib.opened, [], what);
    }
  });

  test("a link of the document opens in the browser when it may, else it is inert", async () => {
    const { doc, made } = await show();
    const link = (url) => {
      const a = doc.createElement("a");
      made.linkService.addLinkAttributes(a, url, false);
      return a;
    };
    const web = link("https://example.com/page");
    assert.equal(web.getAttribute("href"), "https://example.com/page");
    assert.equal(web.target, "_blank", "a new window: the host hands it to the browser");
    for (const url of ["javascript:alert(1)", "mailto:a@example.com", "veltra://index.html/__events", "file:///x"]) {
      const inert = link(url);
      assert.equal(inert.hasAttribute("href"), false, url);
      assert.equal(inert.onclick(), false, url);
    }
  });

  test("the page bar follows the viewer and moves it", async () => {
    const { made, $, key } = await show({ pages: 12 });
    assert.equal($("page-count").textContent, "of 12");
    assert.equal($("page-number").value, "1");
    assert.equal($("previous-page").disabled, true);
    made.eventBus.dispatch("pagechanging", { pageNumber: 12 });
    assert.equal($("page-number").value, "12");
    assert.equal($("next-page").disabled, true);
    assert.equal($("previous-page").disabled, false);
    $("page-number").value = "4";
    key($("page-number"), "Enter");
    assert.equal(made.viewer.currentPageNumber, 4);
    $("page-number").value = "40";  // no such page: the bar shows the page shown
    key($("page-number"), "Enter");
    assert.equal(made.viewer.currentPageNumber, 4);
    assert.equal($("page-number").value, "4");
    $("previous-page").click();
    $("next-page").click();
    assert.deepEqual(made.viewer.calls, ["previous", "next"]);
  });

  test("zoom buttons scale the pages and the level shows the scale", async () => {
    const { made, $ } = await show();
    $("zoom-in").click();
    $("zoom-out").click();
    assert.deepEqual(made.viewer.calls, ["in", "out"]);
    made.eventBus.dispatch("scalechanging", { scale: 1.25 });
    assert.equal($("zoom-level").textContent, "125%");
    made.viewer.currentScaleValue = 2;
    $("fit-width").click();
    assert.equal(made.viewer.currentScaleValue, "page-width");
  });

  test("the find field searches as it is typed, Enter and the arrows step through the matches", async () => {
    const { made, $, type, key, doc } = await show();
    const finds = () => made.eventBus.dispatched.filter(([name]) => name === "find").map(([, d]) => d);
    type($("find"), "会议");
    key($("find"), "Enter");
    key($("find"), "Enter", true);
    $("find-next").click();
    $("find-previous").click();
    assert.deepEqual(finds().map((d) => [d.type, d.query, d.findPrevious]), [
      ["", "会议", false], ["again", "会议", false], ["again", "会议", true], ["again", "会议", false],
      ["again", "会议", true],
    ]);
    assert.ok(finds().every((d) => d.highlightAll && !d.caseSensitive && !d.entireWord));
    made.eventBus.dispatch("updatefindcontrolstate", { state: 0, matchesCount: { current: 1, total: 2 } });
    assert.equal($("find-result").textContent, "1 of 2");
    made.eventBus.dispatch("updatefindmatchescount", { matchesCount: { current: 2, total: 2 } });
    assert.equal($("find-result").textContent, "2 of 2");
    made.eventBus.dispatch("updatefindcontrolstate", { state: 1, matchesCount: { current: 0, total: 0 } });
    assert.equal($("find-result").textContent, "No matches");
    // Ctrl+F goes to the field.
    $("find").blur();
    doc.body.dispatchEvent(new doc.defaultView.KeyboardEvent("keydown", { key: "f", ctrlKey: true, bubbles: true }));
    assert.equal(doc.activeElement, $("find"));
  });

  test("a file that claims more pages than the cap is laid out up to the cap", async () => {
    const { made, $ } = await show({ pages: MAX_PAGES + 5 });
    assert.equal(made.viewer.doc.numPages, MAX_PAGES);
    assert.equal($("page-count").textContent, `of ${MAX_PAGES}`);
    assert.deepEqual(await made.viewer.doc.getPage(2), { n: 2 }, "the rest of the document is its own");
    const small = { numPages: 2 };
    assert.equal(cappedDocument(small, MAX_PAGES), small);
  });
});
