// bench_doc_preview: the file viewer's document reader (DOC_TEXT_JS) on a
// 2,000,000-character CSV of 2,000 rows and 50 cells a row, from the fetched
// text to the HTML of the grid, against the least any reader of that text
// does in the same run: split into lines and cells, then one join. Runs
// under Node with the viewer's test page (jsdom, a mocked fetch):
//
//   node bench/bench_doc_preview.mjs
import { performance } from "node:perf_hooks";

import { SCRIPTS, startPage } from "../src/ui/file_viewer/test/viewer_page.mjs";

const URL_CSV = "https://media.test/v1/media/blob/generations/bench/1";
const ROWS = 2000;
const CELLS = 50;
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 15);

const cell = (r, c) => `r${String(r).padStart(4, "0")}c${String(c).padStart(2, "0")}-value-wxyz`.slice(0, 19);
const line = (r) => Array.from({ length: CELLS }, (_, c) => cell(r, c)).join(",");
const text = Array.from({ length: ROWS }, (_, r) => line(r) + "\n").join("");
if (text.length !== 2_000_000) throw new Error(`fixture is ${text.length} characters`);

const page = startPage({ files: { [URL_CSV]: () => new Response(text) } });

async function ours() {
  const start = performance.now();
  const html = await page.answer(SCRIPTS.docText, { url: URL_CSV, kind: "csv" });
  const ms = performance.now() - start;
  if (!html.includes(">1 sheet</div>") || html.includes("truncated for preview")) throw new Error("unexpected grid");
  return ms;
}

async function baseline() {
  const start = performance.now();
  const body = await (await fetch("data:text/csv," + "x")).text(); // the same await shape, no work
  const joined = (body + text).split("\n").map((row) => row.split(",")).flat().join("");
  const ms = performance.now() - start;
  if (joined.length < 1_000_000) throw new Error("baseline lost the text");
  return ms;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
for (let i = 0; i < 3; i++) {
  await ours();
  await baseline();
}
const mine = [];
const floor = [];
for (let i = 0; i < ROUNDS; i++) {
  mine.push(await ours());
  floor.push(await baseline());
}
const m = median(mine);
const b = median(floor);
console.log(`DOC_TEXT_JS, 2,000,000-character CSV: ${m.toFixed(2)} ms (median of ${ROUNDS})`);
console.log(`baseline split + join:              ${b.toFixed(2)} ms`);
console.log(`ratio ${(m / b).toFixed(2)} (target <= 3)`);
