// The document reader: text, delimited text and workbooks, checked as the
// viewer shows them (inserted as inner HTML).
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { SCRIPTS, gridOracle, reply, startPage, workbookParts, zipOf, zipRecords } from "./viewer_page.mjs";

const URL_A = "https://media.test/v1/media/blob/generations/a/1";

async function read(kind, body, options = {}) {
  const page = startPage({ files: { [URL_A]: body }, ...options });
  const answer = await page.answer(SCRIPTS.docText, { url: URL_A, kind });
  return { page, answer };
}

// The sheets' cell texts, after the oracle has passed the fragment.
async function grid(kind, body, options) {
  const { page, answer } = await read(kind, body, options);
  return { answer, sheets: answer === "" ? null : gridOracle(page.window, answer) };
}

const truncatedNote = "… truncated for preview — use the download button for the full sheet";

describe("text and delimited text", () => {
  test("text is answered as it is, cut at 400,000 characters", async () => {
    assert.equal((await read("text", "a & <b>")).answer, "a & <b>");
    const long = "x".repeat(500_000);
    assert.equal((await read("text", long)).answer, "x".repeat(400_000) + "\n… (truncated)");
  });

  test("a failed fetch answers empty text, and an unknown kind answers nothing", async () => {
    const page = startPage({ files: { [URL_A]: () => reply(null, 500) } });
    assert.equal(await page.answer(SCRIPTS.docText, { url: URL_A, kind: "csv" }), "");
    assert.deepEqual(await page.run(SCRIPTS.docText, { url: URL_A, kind: "pdf" }), []);
  });

  test("CSV cells: quotes only at a cell's start, breaks of every kind", async () => {
    const cases = [
      ['a,"a, ""b"""\n', [["a", 'a, "b"']]],
      ['x"y,z\n', [['x"y', "z"]]],
      ["a,b\r\nc,d", [["a", "b"], ["c", "d"]]],
      ["a,b\nc,d\n", [["a", "b"], ["c", "d"]]],
      ["a,b\rc,d", [["a", "b"], ["c", "d"]]],
      ['"multi\nline",2\n', [["multi\nline", "2"]]],
      ["\ufeffh1,h2\n1,2", [["h1", "h2"], ["1", "2"]]],
      [",,\n,,\na,b\n,\nc,\n,,\n\n", [["a", "b"], ["", ""], ["c", ""]]],
    ];
    for (const [text, rows] of cases) {
      const { sheets } = await grid("csv", text);
      assert.deepEqual(sheets, [rows], JSON.stringify(text));
    }
    const { sheets } = await grid("tsv", 'a\t"b\tc"\nd\te');
    assert.deepEqual(sheets, [[["a", "b\tc"], ["d", "e"]]]);
  });

  test("the grid's frame: one tab strip, the head row, the note only when cut", async () => {
    const { page, answer } = await read("csv", "h1,h2\n1,2\n");
    assert.ok(answer.includes(">1 sheet</div>"));
    assert.ok(answer.includes('<div data-app-tab="app-sheet-0" onclick="'));
    assert.ok(!answer.includes(truncatedNote));
    const host = page.window.document.createElement("div");
    host.innerHTML = answer;
    assert.equal(host.querySelectorAll("th").length, 2);
    assert.equal(host.querySelector("[data-app-tab]").textContent, "Sheet 1");
    assert.equal(host.querySelector("[data-app-sheet]").getAttribute("style"), "");
  });

  test("cuts: 2,000 rows, 256 columns, 2,000,000 characters", async () => {
    const rows = Array.from({ length: 2500 }, (_, i) => `r${i},v`).join("\n");
    const many = await grid("csv", rows);
    assert.equal(many.sheets[0].length, 2000);
    assert.ok(many.answer.endsWith(truncatedNote + "</div>"));

    const wide = Array.from({ length: 300 }, (_, i) => `c${i}`).join(",");
    const cut = await grid("csv", wide + "\n" + wide);
    assert.equal(cut.sheets[0][0].length, 256);
    assert.ok(cut.answer.includes(truncatedNote));

    const long = "a,b\n" + "c".repeat(2_100_000);
    const chars = await grid("csv", long);
    assert.equal(chars.sheets[0][1][0].length, 2_000_000 - 4);
    assert.ok(chars.answer.includes(truncatedNote));
  });

  test("hostile cells stay text", async () => {
    const hostile = ['<img src=x onerror="alert(1)">', '"><script>alert(2)</script>', "&amp;", "it's"];
    const csv = hostile.map((cell) => '"' + cell.replace(/"/g, '""') + '"').join(",") + "\n1,2,3,4";
    const { sheets, answer } = await grid("csv", csv);
    assert.deepEqual(sheets[0][0], hostile);
    assert.ok(answer.includes("&amp;amp;"));
  });
});

const cell = (ref, inner, attrs = "") => `<c r="${ref}"${attrs}>${inner}</c>`;

describe("workbooks", () => {
  test("shared and inline strings, phonetic runs, numbers, entities", async () => {
    const shared =
      '<si><t>漢字</t><rPh sb="0" eb="2"><t>かんじ</t></rPh></si>' +
      '<si><r><t>a &amp; </t></r><r><t xml:space="preserve">b</t></r><x:rPh><x:t>skip</x:t></x:rPh></si>' +
      "<si><t>&#x1F600;&#65;&#1114112;</t></si>";
    const rows =
      '<row r="1">' + cell("A1", "<v>0</v>", ' t="s"') + cell("B1", "<v>1</v>", ' t="s"') + "</row>" +
      '<row r="2">' + cell("A2", "<is><t>inline &lt;i&gt;</t></is>", ' t="inlineStr"') + cell("B2", "<v>3.5</v>") +
      cell("C2", "<v>2</v>", ' t="s"') + "</row>";
    const zip = zipOf(workbookParts({ sheets: [{ name: "Data &amp; more", xml: rows }], shared }));
    const { sheets, answer } = await grid("xlsx", zip);
    assert.deepEqual(sheets, [[["漢字", "a & b", ""], ["inline <i>", "3.5", "😀A"]]]);
    assert.ok(answer.includes(">Data &amp; more</div>"));
  });

  test("cells take their columns: a styled empty cell, AB7, gaps", async () => {
    const rows =
      '<row r="1"><c r="A1" s="3"/>' + cell("B1", "<v>1</v>") + "</row>" +
      '<row r="7">' + cell("AB7", "<v>x</v>") + "</row>" +
      '<row r="8"><c><v>p</v></c><c><v>q</v></c>' + cell("E8", "<v>e</v>") + "</row>";
    const { sheets } = await grid("xlsx", zipOf(workbookParts({ sheets: [{ name: "S", xml: rows }] })));
    const [first, seventh, eighth] = sheets[0];
    assert.deepEqual(first.slice(0, 2), ["", "1"]);
    assert.equal(seventh.indexOf("x"), 27);
    assert.deepEqual(eighth.slice(0, 5), ["p", "q", "", "", "e"]);
  });

  test("sheets: through the relationships, empty ones dropped, tabs counted", async () => {
    const parts = workbookParts({
      sheets: [
        { name: "One", xml: '<row r="1"><c r="A1"><v>1</v></c></row>' },
        { name: "Empty", xml: '<row r="1"><c r="A1" s="2"/></row>' },
        { name: "", xml: '<row r="1"><c r="A1"><v>3</v></c></row>', path: "/xl/worksheets/other.xml" },
      ],
    });
    const { page, answer } = await read("xlsx", zipOf(parts));
    gridOracle(page.window, answer);
    const host = page.window.document.createElement("div");
    host.innerHTML = answer;
    assert.ok(answer.includes(">2 sheets</div>"));
    const tabs = [...host.querySelectorAll("[data-app-tab]")];
    assert.deepEqual(tabs.map((t) => [t.getAttribute("data-app-tab"), t.textContent]), [
      ["app-sheet-0", "One"],
      ["app-sheet-1", "xl/worksheets/other.xml"],
    ]);
    assert.deepEqual(
      [...host.querySelectorAll("[data-app-sheet]")].map((s) => s.getAttribute("style")),
      ["", "display: none;"]
    );
  });

  test("without a workbook part, the worksheets folder in natural order", async () => {
    const parts = {
      "xl/worksheets/sheet10.xml": '<worksheet><sheetData><row><c><v>ten</v></c></row></sheetData></worksheet>',
      "xl/worksheets/sheet2.xml": '<worksheet><sheetData><row><c><v>two</v></c></row></sheetData></worksheet>',
      "xl/worksheets/sub/sheet1.xml": '<worksheet><sheetData><row><c><v>no</v></c></row></sheetData></worksheet>',
    };
    const { sheets, answer } = await grid("xlsx", zipOf(parts));
    assert.deepEqual(sheets, [[["two"]], [["ten"]]]);
    assert.ok(answer.includes(">sheet2</div>"));
  });

  test("totals: 2,000 rows and 400,000 characters over all sheets", async () => {
    const rowsOf = (n, text) =>
      Array.from({ length: n }, (_, i) => `<row r="${i + 1}"><c r="A${i + 1}" t="inlineStr"><is><t>${text}</t></is></c></row>`).join("");
    const parts = workbookParts({ sheets: [{ name: "A", xml: rowsOf(1500, "a") }, { name: "B", xml: rowsOf(1500, "b") }, { name: "C", xml: rowsOf(5, "c") }] });
    const { sheets, answer } = await grid("xlsx", zipOf(parts));
    assert.deepEqual(sheets.map((s) => s.length), [1500, 500]);
    assert.ok(answer.includes("… truncated for preview"));

    const wide = workbookParts({ sheets: [{ name: "W", xml: rowsOf(10, "w".repeat(50_000)) }] });
    const cut = await grid("xlsx", zipOf(wide));
    assert.equal(cut.sheets[0].length, 9);
  });

  test("the ZIP reader: stored and streamed entries, and what counts as absent", async () => {
    const rows = '<row r="1"><c r="A1"><v>ok</v></c></row>';
    const plain = () => zipOf(workbookParts({ sheets: [{ name: "S", xml: rows }] }));
    const sheetEntry = (zip) => zipRecords(zip).central.find((e) => e.name === "xl/worksheets/sheet1.xml");
    const streamed = (() => {
      const zip = plain();
      const { dv, central } = zipRecords(zip);
      for (const e of central) {
        dv.setUint16(e.local + 6, dv.getUint16(e.local + 6, true) | 8, true);
        for (const at of [14, 18, 22]) dv.setUint32(e.local + at, 0, true);
      }
      return zip;
    })();
    const bent = (change) => {
      const zip = plain();
      change(zipRecords(zip).dv, sheetEntry(zip), zip);
      return zip;
    };
    const cases = [
      ["stored entries", zipOf(workbookParts({ sheets: [{ name: "S", xml: rows }] }), { store: true }), true],
      ["sizes only in the directory", streamed, true],
      ["an encrypted sheet", bent((dv, e) => dv.setUint16(e.at + 8, 1, true)), false],
      ["a sheet at offset 0xffffffff", bent((dv, e) => dv.setUint32(e.at + 42, 0xffffffff, true)), false],
      ["a sheet over 200 MiB", bent((dv, e) => dv.setUint32(e.at + 24, 200 * 1024 * 1024 + 1, true)), false],
      ["a sheet that inflates past its size", bent((dv, e) => dv.setUint32(e.at + 24, 10, true)), false],
      ["an unknown method", bent((dv, e) => dv.setUint16(e.at + 10, 12, true)), false],
      ["no end record", plain().subarray(0, plain().length - 22), false],
      ["a password-protected file (no ZIP)", new TextEncoder().encode("\xd0\xcf\x11\xe0 not a zip"), false],
    ];
    for (const [what, zip, readable] of cases) {
      const { answer } = await read("xlsx", zip);
      if (readable) assert.deepEqual(gridOracle(startPage().window, answer), [[["ok"]]], what);
      else assert.equal(answer, "", what);
    }
  });

  test("without DecompressionStream the ZIP library inflates, under the same limit", async () => {
    const rows = '<row r="1"><c r="A1"><v>ok</v></c></row>';
    const zip = zipOf(workbookParts({ sheets: [{ name: "S", xml: rows }] }));
    assert.deepEqual(gridOracle(startPage().window, (await read("xlsx", zip, { withDecompression: false })).answer), [[["ok"]]]);
    const { dv, central } = zipRecords(zip);
    dv.setUint32(central.find((e) => e.name.endsWith("sheet1.xml")).at + 24, 10, true);
    assert.equal((await read("xlsx", zip, { withDecompression: false })).answer, "");
    assert.equal((await read("xlsx", zip, { withDecompression: false, withFflate: false })).answer, "");
  });

  test("random bytes never throw: the answer is empty or passes the oracle", async () => {
    let seed = 12345;
    const random = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
    const rows = '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>&lt;b&gt;</v></c></row>';
    const base = zipOf(workbookParts({ sheets: [{ name: "<S>", xml: rows }], shared: "<si><t>&lt;img onerror=x&gt;</t></si>" }));
    let shown = 0;
    for (let round = 0; round < 150; round++) {
      const bytes = round % 3 === 0 ? new Uint8Array(Math.floor(random() * 4000)).map(() => random() * 256) : Uint8Array.from(base);
      if (round % 3 !== 0) for (let k = 0; k < 1 + round % 8; k++) bytes[Math.floor(random() * bytes.length)] = random() * 256;
      const page = startPage({ files: { [URL_A]: bytes } });
      const answer = await page.answer(SCRIPTS.docText, { url: URL_A, kind: "xlsx" });
      if (answer !== "") {
        gridOracle(page.window, answer);
        shown++;
      }
    }
    assert.ok(shown > 10, `only ${shown} bent files were shown`);
  });
});
