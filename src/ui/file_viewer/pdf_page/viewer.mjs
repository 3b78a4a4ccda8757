// The file viewer's PDF page: shows the PDF named by its "file" query
// parameter, page after page, drawn by pdf.js (served beside this page).
import * as pdfjs from "./pdf.min.mjs";

import { pdfFileFrom, showPdf } from "./pdf_pages.mjs";

pdfjs.GlobalWorkerOptions.workerSrc = new URL("pdf.worker.min.mjs", import.meta.url).href;
showPdf(pdfjs, pdfFileFrom(location.search), document.getElementById("pages"));
