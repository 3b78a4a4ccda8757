// A page for the file viewer's scripts under Node: each script runs as the
// host runs it (the body of an async function given `veltra`), composed
// with its preludes as the native side composes it, against jsdom's
// document, a mocked fetch and the vendored ZIP library. Saved files are
// the anchors the scripts click.
import { readFileSync } from "node:fs";
import { resolveObjectURL } from "node:buffer";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.join(here, "../../../..");
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(repo, "veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");
export const fflate = createRequire(path.join(repo, "third_party/page_libs/package.json"))("fflate");

const page = (name) => readFileSync(path.join(here, "../page", name + ".js"), "utf8");
const joined = (...pieces) => pieces.join("\n") + "\n";
export const SCRIPTS = {
  docText: joined(page("zip_directory"), page("doc_text")),
  zipList: joined(page("zip_directory"), page("zip_prelude"), page("zip_list")),
  zipEntryDownload: joined(page("zip_directory"), page("zip_prelude"), page("zip_entry_download")),
  libarchiveList: joined(page("libarchive_prelude"), page("libarchive_list")),
  downloadWholeFile: page("download_whole_file"),
  convertPdf: (base) => joined("const CHAT_API_BASE = " + JSON.stringify(base) + ";", page("convert_pdf")),
};
export const TAB_CLICK = /const TAB_CLICK =\s*"([^"]*)";/.exec(page("doc_text"))[1];

const AsyncFunction = async function () {}.constructor;
export const MiB = 1024 * 1024;

// A reply of the mocked fetch: bytes or text with a status.
export function reply(body, status = 200) {
  return new Response(status === 200 || status === 206 ? body : null, { status });
}

// `files`: url -> body (bytes or text) or a function (url, opts) -> Response.
export function startPage({ files = {}, withFflate = true, withDecompression = true } = {}) {
  const dom = new JSDOM("<!doctype html><html><head></head><body></body></html>");
  const window = dom.window;
  if (withFflate) window.fflate = fflate;
  const saved = [];
  window.HTMLAnchorElement.prototype.click = function () {
    saved.push({ href: this.getAttribute("href"), name: this.download });
  };
  const requests = [];
  const fetch = async (url, opts) => {
    requests.push({ url, opts });
    const file = files[url];
    if (typeof file === "function") return file(url, opts);
    if (file === undefined) return reply(null, 404);
    return reply(file);
  };
  // The page's resumable downloader, as far as these scripts use it.
  window.__app_resumable_dl = {
    fetch: async (url, opts) => {
      const answer = await fetch(url, opts);
      return answer.ok ? await answer.blob() : null;
    },
  };
  const run = async (script, input) => {
    const sent = [];
    const veltra = { recv: async () => input, send: (value) => sent.push(value) };
    const body = new AsyncFunction("veltra", "window", "document", "fetch", "DecompressionStream", script);
    await body(veltra, window, window.document, fetch, withDecompression ? DecompressionStream : undefined);
    return sent;
  };
  // The one answer of a script.
  const answer = async (script, input) => {
    const sent = await run(script, input);
    if (sent.length !== 1) throw new Error(`expected one answer, got ${sent.length}`);
    return sent[0];
  };
  const savedBytes = async (entry) => new Uint8Array(await resolveObjectURL(entry.href).arrayBuffer());
  return { window, saved, requests, run, answer, savedBytes };
}

// Checks a grid the way the viewer shows it: inserted as inner HTML. Only
// the grid's own elements (tbody is the parser's), only its attributes,
// only the fixed tab handler. Returns the sheets' cell texts.
export function gridOracle(window, html) {
  const host = window.document.createElement("div");
  host.innerHTML = html;
  const allowed = new Set(["DIV", "TABLE", "TBODY", "TR", "TH", "TD"]);
  for (const element of host.querySelectorAll("*")) {
    if (!allowed.has(element.tagName)) throw new Error("element " + element.tagName);
    for (const attribute of element.attributes) {
      if (attribute.name === "onclick") {
        if (attribute.value !== TAB_CLICK) throw new Error("onclick " + attribute.value);
      } else if (!["style", "data-app-tab", "data-app-sheet"].includes(attribute.name)) {
        throw new Error("attribute " + attribute.name);
      }
    }
  }
  for (const marked of host.querySelectorAll("[data-app-tab],[data-app-sheet]")) {
    const id = marked.getAttribute("data-app-tab") ?? marked.getAttribute("data-app-sheet");
    if (!/^app-sheet-\d+$/.test(id)) throw new Error("sheet id " + id);
  }
  return [...host.querySelectorAll("[data-app-sheet]")].map((sheet) =>
    [...sheet.querySelectorAll("tr")].map((tr) => [...tr.children].map((cell) => cell.textContent))
  );
}

// ---- workbooks ----

const enc = (text) => new TextEncoder().encode(text);
const NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"';

// A workbook's parts: sheets [{name, xml}], shared strings, and whether the
// workbook and its relationships are written.
export function workbookParts({ sheets, shared = null, withWorkbook = true }) {
  const parts = {};
  if (withWorkbook) {
    parts["xl/workbook.xml"] =
      `<?xml version="1.0"?><workbook ${NS} xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>` +
      sheets.map((s, i) => `<sheet name="${s.name}" sheetId="${i + 1}" r:id="rId${i + 1}"/>`).join("") +
      "</sheets></workbook>";
    parts["xl/_rels/workbook.xml.rels"] =
      '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      sheets.map((s, i) => `<Relationship Id="rId${i + 1}" Type="ws" Target="${s.path ?? `worksheets/sheet${i + 1}.xml`}"/>`).join("") +
      "</Relationships>";
  }
  sheets.forEach((s, i) => {
    parts[(s.path ? "xl/" + s.path.replace(/^\/?xl\//, "") : `xl/worksheets/sheet${i + 1}.xml`)] =
      `<?xml version="1.0"?><worksheet ${NS}><sheetData>${s.xml}</sheetData></worksheet>`;
  });
  if (shared !== null) parts["xl/sharedStrings.xml"] = `<?xml version="1.0"?><sst ${NS}>${shared}</sst>`;
  return parts;
}

// A ZIP of the parts (deflated unless `store`).
export function zipOf(parts, { store = false } = {}) {
  const entries = {};
  for (const [name, body] of Object.entries(parts)) {
    entries[name] = [typeof body === "string" ? enc(body) : body, { level: store ? 0 : 6 }];
  }
  return fflate.zipSync(entries);
}

// Where a ZIP's records are, for the tests that bend them.
export function zipRecords(zip) {
  const dv = new DataView(zip.buffer, zip.byteOffset, zip.byteLength);
  let eocd = zip.length - 22;
  while (dv.getUint32(eocd, true) !== 0x06054b50) eocd--;
  const central = [];
  let p = dv.getUint32(eocd + 16, true);
  for (let i = 0; i < dv.getUint16(eocd + 10, true); i++) {
    const nameLen = dv.getUint16(p + 28, true);
    const name = new TextDecoder().decode(zip.subarray(p + 46, p + 46 + nameLen));
    central.push({ name, at: p, local: dv.getUint32(p + 42, true) });
    p += 46 + nameLen + dv.getUint16(p + 30, true) + dv.getUint16(p + 32, true);
  }
  return { dv, eocd, central };
}

// A ZIP whose directory declares `sizes` (name -> bytes) for small entries.
export function zipDeclaring(sizes, body = enc("x")) {
  const parts = {};
  for (const name of Object.keys(sizes)) parts[name] = body;
  const zip = zipOf(parts);
  const { dv, central } = zipRecords(zip);
  for (const entry of central) {
    dv.setUint32(entry.at + 24, sizes[entry.name], true);
    dv.setUint32(entry.local + 22, sizes[entry.name], true);
  }
  return zip;
}
