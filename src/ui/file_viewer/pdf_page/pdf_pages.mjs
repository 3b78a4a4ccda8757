// The PDF page's work, apart from pdf.js so that it runs under Node with
// stand-ins for the library and its viewer parts: which file to show, which
// links of the document may be followed, and the viewer with its bar (page
// number, zoom, find in the document).

export const COULDNT_RENDER =
  "Couldn't render this document right now. Use the download button above to save it, then open it in your " +
  "documents app.";

// The most pages the viewer lays out: a file that claims millions of pages
// must not freeze the window, whose web process this frame shares.
export const MAX_PAGES = 1000;
// The most pixels one page's canvas gets: beyond it a page is drawn coarser
// and scaled, rather than not at all.
const MAX_CANVAS_PIXELS = 16 * 1024 * 1024;
// pdf.js's FindState: FOUND, NOT_FOUND, WRAPPED, PENDING.
const NOT_FOUND = 1;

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

// The address a link of the document may open, or null: only a whole http
// or https URL without user information, as for every link the program
// opens. The host hands it to the browser.
export function externalLink(url) {
  if (typeof url !== "string" || /[\u0000-\u0020\u007f]/.test(url)) return null;
  try {
    const parsed = new URL(url);
    if (parsed.protocol !== "https:" && parsed.protocol !== "http:") return null;
    return parsed.username || parsed.password ? null : parsed.href;
  } catch {
    return null;
  }
}

// The page number typed into the bar, when it names a page of the document.
export function pageNumberFrom(text, count) {
  const trimmed = String(text).trim();
  if (!/^[0-9]{1,7}$/.test(trimmed)) return null;
  const number = Number(trimmed);
  return number >= 1 && number <= count ? number : null;
}

// The text beside the find field.
export function findResultText(query, matches, state) {
  if (!query) return "";
  if (state === NOT_FOUND || !matches || !matches.total) return "No matches";
  return `${Math.max(1, matches.current)} of ${matches.total}`;
}

// The document as the viewer sees it: at most `max` pages.
export function cappedDocument(pdf, max) {
  if (pdf.numPages <= max) return pdf;
  return new Proxy(pdf, {
    get(target, property) {
      if (property === "numPages") return max;
      const value = Reflect.get(target, property, target);
      return typeof value === "function" ? value.bind(target) : value;
    },
  });
}

function showMessage(container, text) {
  const message = container.ownerDocument.createElement("div");
  message.setAttribute("data-pdf-message", "1");
  message.textContent = text;
  container.replaceChildren(message);
}

// The link service, with every external link checked: one that may be
// followed opens in a new window (the host sends it to the browser); any
// other is inert.
function checkedLinkService(PDFLinkService) {
  return class CheckedLinkService extends PDFLinkService {
    addLinkAttributes(link, url) {
      const address = externalLink(url);
      if (!address) {
        link.removeAttribute("href");
        link.removeAttribute("target");
        link.onclick = () => false;
        return;
      }
      super.addLinkAttributes(link, address, true);
    }
  };
}

function wireBar(bar, viewer, eventBus, count) {
  const $ = (name) => bar.querySelector(`[data-pdf-${name}]`);
  const pageInput = $("page-number");
  const previousPage = $("previous-page");
  const nextPage = $("next-page");
  const showPage = (number) => {
    pageInput.value = String(number);
    previousPage.disabled = number <= 1;
    nextPage.disabled = number >= count;
  };
  $("page-count").textContent = `of ${count}`;
  showPage(1);
  eventBus.on("pagechanging", ({ pageNumber }) => showPage(pageNumber));
  const goToTyped = () => {
    const number = pageNumberFrom(pageInput.value, count);
    if (number) viewer.currentPageNumber = number;
    showPage(viewer.currentPageNumber);
  };
  pageInput.addEventListener("change", goToTyped);
  pageInput.addEventListener("keydown", (event) => {
    if (event.key === "Enter") goToTyped();
  });
  previousPage.addEventListener("click", () => viewer.previousPage());
  nextPage.addEventListener("click", () => viewer.nextPage());

  const zoomLevel = $("zoom-level");
  eventBus.on("scalechanging", ({ scale }) => {
    zoomLevel.textContent = `${Math.round(scale * 100)}%`;
  });
  $("zoom-out").addEventListener("click", () => viewer.decreaseScale());
  $("zoom-in").addEventListener("click", () => viewer.increaseScale());
  $("fit-width").addEventListener("click", () => {
    viewer.currentScaleValue = "page-width";
  });

  const findInput = $("find");
  const findResult = $("find-result");
  const find = (type, findPrevious) =>
    eventBus.dispatch("find", {
      source: null,
      type,
      query: findInput.value,
      caseSensitive: false,
      entireWord: false,
      highlightAll: true,
      findPrevious,
      matchDiacritics: false,
    });
  findInput.addEventListener("input", () => find("", false));
  findInput.addEventListener("keydown", (event) => {
    if (event.key === "Enter") find("again", event.shiftKey);
  });
  $("find-previous").addEventListener("click", () => find("again", true));
  $("find-next").addEventListener("click", () => find("again", false));
  let state = null;
  const showResult = (matches) => {
    findResult.textContent = findResultText(findInput.value, matches, state);
  };
  eventBus.on("updatefindcontrolstate", (event) => {
    state = event.state;
    showResult(event.matchesCount);
  });
  eventBus.on("updatefindmatchescount", ({ matchesCount }) => showResult(matchesCount));
  // Ctrl+F (or Cmd+F) finds in the document rather than nowhere.
  bar.ownerDocument.addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "f") {
      event.preventDefault();
      findInput.focus();
      findInput.select();
    }
  });
  bar.hidden = false;
}

// Shows the PDF at `url` in `container` (absolutely placed, holding the
// viewer's ".pdfViewer" element) with the bar's controls. `parts` is
// pdf.js's viewer module; `cMapUrl` and `standardFontDataUrl` name the
// folders of the CJK character maps and the standard fonts' data. No URL,
// a failed download or a file pdf.js cannot read shows the message instead.
// Resolves to the viewer, or null.
export async function showPdf({ pdfjs, parts, url, container, bar, cMapUrl, standardFontDataUrl }) {
  if (!url) {
    showMessage(container, COULDNT_RENDER);
    return null;
  }
  let pdf;
  try {
    // The file is untrusted: pdf.js builds no code from its fonts, and runs
    // none of its scripts or forms.
    pdf = await pdfjs.getDocument({
      url,
      isEvalSupported: false,
      enableXfa: false,
      cMapUrl,
      cMapPacked: true,
      standardFontDataUrl,
    }).promise;
  } catch (error) {
    console.warn("pdf page: cannot open the document:", String(error));
    showMessage(container, COULDNT_RENDER);
    return null;
  }
  const { EventBus, PDFLinkService, PDFFindController, PDFViewer, LinkTarget } = parts;
  const eventBus = new EventBus();
  const LinkService = checkedLinkService(PDFLinkService);
  const linkService = new LinkService({
    eventBus,
    externalLinkTarget: LinkTarget.BLANK,
    externalLinkRel: "noopener noreferrer nofollow",
  });
  const findController = new PDFFindController({ eventBus, linkService });
  const viewer = new PDFViewer({
    container,
    eventBus,
    linkService,
    findController,
    textLayerMode: 1,
    annotationMode: pdfjs.AnnotationMode.ENABLE,
    maxCanvasPixels: MAX_CANVAS_PIXELS,
  });
  linkService.setViewer(viewer);
  eventBus.on("pagesinit", () => {
    viewer.currentScaleValue = "page-width";
  });
  const document = cappedDocument(pdf, MAX_PAGES);
  viewer.setDocument(document);
  linkService.setDocument(document, null);
  wireBar(bar, viewer, eventBus, document.numPages);
  return viewer;
}
