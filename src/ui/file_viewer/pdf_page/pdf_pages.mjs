// The PDF page's work, apart from pdf.js so that it runs under Node with a
// stand-in library: which file to show, and its pages drawn to canvases as
// they come near the visible part of the page.

export const COULDNT_RENDER =
  "Couldn't render this document right now. Use the download button above to save it, then open it in your " +
  "documents app.";

// How far outside the visible part a page is drawn ahead, in CSS pixels.
const AHEAD = "600px";
// The most pages that get a canvas: a file that claims millions of pages
// must not freeze the window's page, which this frame shares a process with.
export const MAX_PAGES = 1000;

// The https URL in the "file" parameter of `search`, or null: the page
// fetches nothing else.
export function pdfFileFrom(search) {
  const file = new URLSearchParams(search).get("file");
  if (!file) return null;
  try {
    const url = new URL(file);
    return url.protocol === "https:" && !url.username && !url.password ? url.href : null;
  } catch {
    return null;
  }
}

function showMessage(container, text) {
  const message = container.ownerDocument.createElement("div");
  message.setAttribute("data-pdf-message", "1");
  message.textContent = text;
  container.replaceChildren(message);
}

// The most pixels one page's canvas gets: a page of an absurd shape is
// drawn coarser rather than not at all.
const MAX_CANVAS_PIXELS = 16 * 1024 * 1024;

// Draws one page into its canvas at the width of the container.
async function drawPage(page, canvas, width) {
  const ratio = globalThis.devicePixelRatio || 1;
  const base = page.getViewport({ scale: 1 });
  let scale = (width / base.width) * ratio;
  const pixels = base.width * base.height * scale * scale;
  if (pixels > MAX_CANVAS_PIXELS) scale *= Math.sqrt(MAX_CANVAS_PIXELS / pixels);
  const viewport = page.getViewport({ scale });
  canvas.width = Math.max(1, Math.floor(viewport.width));
  canvas.height = Math.max(1, Math.floor(viewport.height));
  canvas.style.width = width + "px";
  canvas.style.aspectRatio = "";
  await page.render({ canvasContext: canvas.getContext("2d"), viewport }).promise;
  canvas.setAttribute("data-pdf-drawn", "1");
}

// Shows the PDF at `url` in `container`: one canvas per page, each drawn
// when it comes near the visible part (the first MAX_PAGES). No URL, a failed download or a file
// pdf.js cannot read shows the message instead. Resolves once every page
// has its canvas.
export async function showPdf(pdfjs, url, container) {
  if (!url) {
    showMessage(container, COULDNT_RENDER);
    return;
  }
  let pdf;
  let shape;
  try {
    // The file is untrusted: pdf.js builds no code from its fonts.
    pdf = await pdfjs.getDocument({ url, isEvalSupported: false, enableXfa: false }).promise;
    const first = (await pdf.getPage(1)).getViewport({ scale: 1 });
    shape = `${first.width} / ${first.height}`;
  } catch (error) {
    console.warn("pdf page: cannot open the document:", String(error));
    showMessage(container, COULDNT_RENDER);
    return;
  }
  const doc = container.ownerDocument;
  const width = Math.max(200, (container.clientWidth || 0) - 16);
  const pending = new Map();  // canvas -> page number
  const draw = async (canvas) => {
    const number = pending.get(canvas);
    if (number === undefined) return;
    pending.delete(canvas);
    try {
      await drawPage(await pdf.getPage(number), canvas, width);
    } catch (error) {
      console.warn(`pdf page: cannot draw page ${number}:`, String(error));
    }
  };
  const Observer = doc.defaultView?.IntersectionObserver;
  const observer = Observer
    ? new Observer((seen) => {
        for (const entry of seen.filter((e) => e.isIntersecting)) {
          observer.unobserve(entry.target);
          draw(entry.target);
        }
      }, { rootMargin: AHEAD })
    : null;
  container.replaceChildren();
  const pages = Math.min(pdf.numPages, MAX_PAGES);
  for (let number = 1; number <= pages; number += 1) {
    const canvas = doc.createElement("canvas");
    canvas.setAttribute("data-pdf-page", String(number));
    // Until drawn, a page keeps the first page's shape, so the scroll bar is about right.
    canvas.style.width = width + "px";
    canvas.style.aspectRatio = shape;
    container.appendChild(canvas);
    pending.set(canvas, number);
    if (observer) observer.observe(canvas);
    else await draw(canvas);
  }
}
