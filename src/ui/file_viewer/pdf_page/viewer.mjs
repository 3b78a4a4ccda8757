// The file viewer's PDF page: shows the PDF named by its "file" query
// parameter with pdf.js's viewer parts (served beside this page): pages with
// their text layer (selectable, searchable), links, zoom and the page bar.
import * as pdfjs from "./pdf.min.mjs";

import { pdfFileFrom, showPdf } from "./pdf_pages.mjs";

pdfjs.GlobalWorkerOptions.workerSrc = new URL("pdf.worker.min.mjs", import.meta.url).href;
// The viewer parts read the library from here.
globalThis.pdfjsLib = pdfjs;
const viewerParts = await import("./pdf_viewer.mjs");
const base = new URL(".", import.meta.url).href;
showPdf({
  pdfjs,
  parts: viewerParts,
  url: pdfFileFrom(location.search),
  container: document.getElementById("pages"),
  bar: document.getElementById("bar"),
  cMapUrl: base + "cmaps/",
  standardFontDataUrl: base + "standard_fonts/",
});
