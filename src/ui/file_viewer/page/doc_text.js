// The file viewer's document reader. Input {url, kind}: kind "text" answers
// the file's text (cut at 400,000 characters); "csv", "tsv" and "xlsx"
// answer an HTML fragment of tables, one per sheet, with a strip of sheet
// tabs. Every text that reaches the fragment is escaped here, and no input
// text goes into an attribute. Empty text means the file could not be read.
// A workbook is read by the ZIP reader (zip_directory.js, in front of this
// text) and the XML reader below; no outside service.
const TEXT_CUT = 400000;
const DELIMITED_CUT = 2000000;
const ROW_CAP = 2000;
const CHAR_CAP = 400000;
const COLUMN_CAP = 256;
const XLSX_ENTRY_CAP = 200 * 1024 * 1024;

const ESCAPED = /[&<>"]/;
const esc = (s) => {
  s = String(s);
  // Most cells hold nothing to escape.
  if (!ESCAPED.test(s)) return s;
  return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
};
const dec = (s) =>
  s
    .replace(/&lt;/g, "<")
    .replace(/&gt;/g, ">")
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'")
    .replace(/&amp;/g, "&");
const codePoint = (n) => (Number.isFinite(n) && n <= 1114111 ? String.fromCodePoint(n) : "");
const xdec = (s) =>
  dec(
    s
      .replace(/&#x([0-9a-fA-F]+);/g, (_, hex) => codePoint(parseInt(hex, 16)))
      .replace(/&#([0-9]+);/g, (_, digits) => codePoint(parseInt(digits, 10)))
  );

// Delimited text to rows of cells. A quote opens a quoted part only as a
// cell's first character; "\r\n" is one break.
function parseDelimited(text, delim) {
  const d = delim.charCodeAt(0);
  const rows = [];
  let row = [];
  const n = text.length;
  let i = 0;
  while (i < n) {
    let cell = "";
    if (text.charCodeAt(i) === 34) {
      i++;
      for (;;) {
        const q = text.indexOf('"', i);
        if (q < 0) {
          cell += text.slice(i);
          i = n;
          break;
        }
        cell += text.slice(i, q);
        if (text.charCodeAt(q + 1) === 34) {
          cell += '"';
          i = q + 2;
        } else {
          i = q + 1;
          break;
        }
      }
    }
    let j = i;
    while (j < n) {
      const c = text.charCodeAt(j);
      if (c === d || c === 10 || c === 13) break;
      j++;
    }
    cell += text.slice(i, j);
    row.push(cell);
    if (j >= n) {
      i = n;
      break;
    }
    const c = text.charCodeAt(j);
    i = j + 1;
    if (c === d) {
      // A delimiter as the text's last character still ends a cell.
      if (i >= n) row.push("");
      continue;
    }
    if (c === 13 && text.charCodeAt(i) === 10) i++;
    rows.push(row);
    row = [];
    if (rows.length > ROW_CAP) break;
  }
  if (row.length > 0 && (row.length > 1 || row[0] !== "")) rows.push(row);
  return rows;
}

const emptyRow = (row) => row.every((cell) => cell === "");

function trimEmptyRows(rows) {
  let start = 0;
  let end = rows.length;
  while (start < end && emptyRow(rows[start])) start++;
  while (end > start && emptyRow(rows[end - 1])) end--;
  return rows.slice(start, end);
}

const CELL_CSS =
  "padding: 5px 10px; border-right: 0.5px solid var(--tc-separator); border-bottom: 0.5px solid var(--tc-separator); white-space: pre-wrap; overflow-wrap: anywhere; word-break: break-word; min-width: 60px; max-width: 200px; text-align: left; vertical-align: top;";
const HEAD_CSS =
  CELL_CSS +
  " position: sticky; top: 0; z-index: 1; background: var(--tc-input-bg); font-weight: 600; border-bottom: 1px solid var(--tc-separator);";
const TAB_CSS =
  "flex: 0 0 auto; cursor: pointer; border: 0.5px solid var(--tc-separator); border-radius: 8px; padding: 7px 10px; font-size: 12px; font-weight: 600; color: var(--tc-text-primary); background: ";
// Shows the sheet whose id the tab carries, hides the others and marks the tab.
const TAB_CLICK =
  "var id=this.getAttribute('data-app-tab');document.querySelectorAll('[data-app-sheet]').forEach(function(s){s.style.display=s.getAttribute('data-app-sheet')===id?'':'none';});document.querySelectorAll('[data-app-tab]').forEach(function(t){t.style.background=t===this?'var(--tc-input-bg)':'var(--tc-bg-secondary)';},this);";

function gridHtml(sheets, truncated) {
  const kept = [];
  sheets.forEach((sheet, index) => {
    let width = 0;
    for (const row of sheet.rows) {
      for (let c = row.length - 1; c >= 0; c--) {
        if (row[c] !== "") {
          if (c + 1 > width) width = c + 1;
          break;
        }
      }
    }
    if (width === 0) return;
    if (width > COLUMN_CAP) {
      width = COLUMN_CAP;
      truncated = true;
    }
    kept.push({ id: "app-sheet-" + index, name: sheet.name, rows: sheet.rows, width });
  });
  if (kept.length === 0) return "";
  const out = [];
  out.push(
    '<div style="position: sticky; top: 0; z-index: 3; display: flex; gap: 6px; overflow-x: auto; padding: 0 0 10px; margin-bottom: 2px; background: #000000;">'
  );
  out.push(
    '<div style="flex: 0 0 auto; align-self: center; font-size: 11px; color: var(--tc-text-secondary); padding: 7px 2px 7px 0;">' +
      kept.length +
      (kept.length === 1 ? " sheet" : " sheets") +
      "</div>"
  );
  kept.forEach((sheet, k) => {
    out.push(
      '<div data-app-tab="' +
        sheet.id +
        '" onclick="' +
        TAB_CLICK +
        '" style="' +
        TAB_CSS +
        (k === 0 ? "var(--tc-input-bg)" : "var(--tc-bg-secondary)") +
        ';">' +
        (sheet.name ? esc(sheet.name) : "Sheet " + (k + 1)) +
        "</div>"
    );
  });
  out.push("</div>");
  const tdOpen = '<td style="' + CELL_CSS + '">';
  const thOpen = '<th style="' + HEAD_CSS + '">';
  kept.forEach((sheet, k) => {
    out.push('<div data-app-sheet="' + sheet.id + '" style="' + (k === 0 ? "" : "display: none;") + '">');
    out.push(
      '<div style="font-size: 12px; font-weight: 600; color: var(--tc-text-secondary); margin: 2px 2px 6px;">' +
        (sheet.name ? esc(sheet.name) : "Sheet") +
        "</div>"
    );
    out.push(
      '<div style="overflow: auto; max-height: 68vh; margin-bottom: 14px; border: 0.5px solid var(--tc-separator); border-radius: 8px; background: var(--tc-bg-secondary);">'
    );
    out.push(
      '<table style="border-collapse: separate; border-spacing: 0; width: max-content; min-width: 100%; font-family: ui-monospace, Menlo, Consolas, monospace; font-size: 12px; line-height: 1.45; color: var(--tc-text-primary);">'
    );
    sheet.rows.forEach((row, r) => {
      const open = r === 0 ? thOpen : tdOpen;
      const close = r === 0 ? "</th>" : "</td>";
      let line = "<tr>";
      for (let c = 0; c < sheet.width; c++) {
        const cell = row[c];
        line += open + (cell ? esc(cell) : "") + close;
      }
      out.push(line + "</tr>");
    });
    out.push("</table></div></div>");
  });
  if (truncated) {
    out.push(
      '<div style="font-size: 11px; color: var(--tc-text-secondary); padding: 0 2px 6px;">… truncated for preview — use the download button for the full sheet</div>'
    );
  }
  return out.join("");
}

function delimitedGrid(text, delim) {
  if (text.charCodeAt(0) === 0xfeff) text = text.slice(1);
  let truncated = false;
  if (text.length > DELIMITED_CUT) {
    text = text.slice(0, DELIMITED_CUT);
    truncated = true;
  }
  let rows = parseDelimited(text, delim);
  if (rows.length > ROW_CAP) {
    rows = rows.slice(0, ROW_CAP);
    truncated = true;
  }
  return gridHtml([{ name: "", rows: trimEmptyRows(rows) }], truncated);
}

// ---- the workbook's ZIP reader ----

async function inflateRaw(data, limit) {
  if (typeof DecompressionStream === "function") {
    const reader = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      // Output past the declared size: the directory lied; stop inflating.
      if (size > limit) {
        reader.cancel().catch(() => {});
        return null;
      }
      parts.push(value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }
  if (window.fflate && typeof window.fflate.inflateSync === "function") {
    // One byte of room past the declared size shows a lie; writes beyond
    // the given buffer are dropped, so memory stays bounded.
    const out = window.fflate.inflateSync(data, { out: new Uint8Array(limit + 1) });
    return out.length > limit ? null : out;
  }
  return null;
}

async function readZipEntry(zip, name) {
  const entry = zip.entries.get(name);
  if (!entry || entry.usize > XLSX_ENTRY_CAP) return null;
  const { u8, dv } = zip;
  const at = entry.offset;
  if (at + 30 > u8.length || dv.getUint32(at, true) !== 0x04034b50) return null;
  const start = at + 30 + dv.getUint16(at + 26, true) + dv.getUint16(at + 28, true);
  const end = start + entry.csize;
  if (end > u8.length) return null;
  const data = u8.subarray(start, end);
  try {
    if (entry.method === 0) return data;
    if (entry.method === 8) return await inflateRaw(data, entry.usize);
  } catch (_) {
    // A broken stream counts as a missing part.
  }
  return null;
}

async function readZipText(zip, name) {
  const bytes = await readZipEntry(zip, name);
  return bytes ? new TextDecoder().decode(bytes) : "";
}

const naturalCompare = (a, b) => a.localeCompare(b, undefined, { numeric: true, sensitivity: "base" });

// ---- the workbook's XML ----

const attrOf = (tag, name) => {
  const m = new RegExp("\\s" + name + '\\s*=\\s*(?:"([^"]*)"|\'([^\']*)\')').exec(tag);
  return m ? (m[1] !== undefined ? m[1] : m[2]) : null;
};
const textsOf = (xml) => {
  let out = "";
  const re = /<(?:[\w.-]+:)?t(?:\s[^>]*)?>([\s\S]*?)<\/(?:[\w.-]+:)?t>/g;
  let m;
  while ((m = re.exec(xml))) out += xdec(m[1]);
  return out;
};

function sharedStrings(xml) {
  xml = xml.replace(/<([\w.-]+:)?rPh\b[^>]*\/>/g, "").replace(/<([\w.-]+:)?rPh\b[\s\S]*?<\/\1?rPh>/g, "");
  const out = [];
  const re = /<(?:[\w.-]+:)?si(?:\s[^>]*)?(?:\/>|>([\s\S]*?)<\/(?:[\w.-]+:)?si>)/g;
  let m;
  while ((m = re.exec(xml))) out.push(m[1] ? textsOf(m[1]) : "");
  return out;
}

function columnOf(ref) {
  const m = /^([A-Za-z]+)/.exec(ref || "");
  if (!m) return -1;
  let col = 0;
  for (const ch of m[1].toUpperCase()) col = col * 26 + (ch.charCodeAt(0) - 64);
  return col - 1;
}

// Reads rows until the workbook totals are reached; `totals` carries them
// across sheets.
function sheetRows(xml, strings, totals) {
  const rows = [];
  const rowRe = /<(?:[\w.-]+:)?row\b([^>]*?)(?:\/>|>([\s\S]*?)<\/(?:[\w.-]+:)?row>)/g;
  const cellRe = /<(?:[\w.-]+:)?c\b([^>]*?)(?:\/>|>([\s\S]*?)<\/(?:[\w.-]+:)?c>)/g;
  const vRe = /<(?:[\w.-]+:)?v(?:\s[^>]*)?>([\s\S]*?)<\/(?:[\w.-]+:)?v>/;
  let rm;
  while ((rm = rowRe.exec(xml))) {
    const row = [];
    const body = rm[2] || "";
    let cm;
    cellRe.lastIndex = 0;
    while ((cm = cellRe.exec(body))) {
      const tag = cm[1];
      const content = cm[2] || "";
      const type = attrOf(tag, "t");
      const v = vRe.exec(content);
      let value;
      if (type === "s" && v) value = strings[parseInt(v[1], 10)] || "";
      else if (type === "inlineStr" || (!v && content)) value = textsOf(content);
      else value = v ? xdec(v[1]) : "";
      let col = columnOf(attrOf(tag, "r"));
      if (col < 0) col = row.length;
      // Nothing past the grid's last column is shown: one cell there is
      // enough to mark the grid cut.
      if (col > COLUMN_CAP) {
        if (value === "") continue;
        col = COLUMN_CAP;
      }
      while (row.length < col) row.push("");
      row[col] = value;
      totals.chars += value.length;
    }
    rows.push(row);
    totals.rows += 1;
    if (totals.rows >= ROW_CAP || totals.chars > CHAR_CAP) {
      totals.stopped = true;
      break;
    }
  }
  return rows;
}

async function xlsxGrid(buffer) {
  const zip = readZipDirectory(new Uint8Array(buffer));
  if (!zip) return "";
  const strings = sharedStrings(await readZipText(zip, "xl/sharedStrings.xml"));
  const rels = new Map();
  const relsXml = await readZipText(zip, "xl/_rels/workbook.xml.rels");
  for (const m of relsXml.matchAll(/<(?:[\w.-]+:)?Relationship\b[^>]*>/g)) {
    const id = attrOf(m[0], "Id");
    const target = attrOf(m[0], "Target");
    if (id !== null && target !== null) rels.set(id, target);
  }
  const parts = [];
  const workbook = await readZipText(zip, "xl/workbook.xml");
  for (const m of workbook.matchAll(/<(?:[\w.-]+:)?sheet\b[^>]*>/g)) {
    const idMatch = /\s[\w.-]+:id\s*=\s*(?:"([^"]*)"|'([^']*)')/.exec(m[0]);
    const target = idMatch ? rels.get(idMatch[1] !== undefined ? idMatch[1] : idMatch[2]) : undefined;
    if (target === undefined) continue;
    let path = target.replace(/^\//, "");
    if (!path.startsWith("xl/")) path = "xl/" + path;
    if (!zip.entries.has(path)) continue;
    const name = attrOf(m[0], "name");
    parts.push({ path, name: name !== null ? xdec(name) : "" });
  }
  if (parts.length === 0) {
    const found = [...zip.entries.keys()].filter((p) => /^xl\/worksheets\/[^/]+\.xml$/i.test(p)).sort(naturalCompare);
    for (const path of found) parts.push({ path, name: path.replace(/^.*\//, "").replace(/\.xml$/i, "") });
  }
  const totals = { rows: 0, chars: 0, stopped: false };
  const sheets = [];
  for (const part of parts) {
    const rows = trimEmptyRows(sheetRows(await readZipText(zip, part.path), strings, totals));
    if (rows.length > 0) sheets.push({ name: part.name || part.path, rows });
    if (totals.stopped) break;
  }
  return gridHtml(sheets, totals.stopped);
}

async function documentAnswer(input) {
  const kind = input && input.kind;
  if (kind !== "text" && kind !== "csv" && kind !== "tsv" && kind !== "xlsx") return null;
  try {
    const reply = await fetch(input.url, {});
    if (!reply.ok) return "";
    if (kind === "xlsx") return await xlsxGrid(await reply.arrayBuffer());
    const text = await reply.text();
    if (kind === "text") return text.length > TEXT_CUT ? text.slice(0, TEXT_CUT) + "\n… (truncated)" : text;
    return delimitedGrid(text, kind === "csv" ? "," : "\t");
  } catch (_) {
    return "";
  }
}

const answer = await documentAnswer(await veltra.recv());
if (answer !== null) veltra.send(answer);
