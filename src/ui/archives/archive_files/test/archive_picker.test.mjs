// The archive picker script in a jsdom page, evaluated as the native side
// builds it: the script, then the call line. The chooser is played by
// setting the input's files; stub files stand in for sizes no test writes.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const require = createRequire(path.join(nodeModulesHome, "package.json"));
const { JSDOM } = require("jsdom");

const SCRIPT = readFileSync(path.join(here, "../page/archive_picker.js"), "utf8");
const CALL = "\nawait pickArchiveFile(veltra, document);\n";
const AsyncFunction = Object.getPrototypeOf(async () => {}).constructor;

// One page with the import's input holding `files`; resolves with what the
// script sent and the input.
async function pick(files, { withInput = true } = {}) {
  const win = new JSDOM(`<!DOCTYPE html><body>${withInput ? '<input id="archive-import-file" type="file">' : ""}</body>`)
    .window;
  const input = win.document.getElementById("archive-import-file");
  let cleared = false;
  if (input) {
    let current = files;
    Object.defineProperty(input, "files", { get: () => current, configurable: true });
    Object.defineProperty(input, "value", {
      get: () => (current.length ? "C:\\fakepath\\x" : ""),
      set: (v) => {
        if (v === "") {
          cleared = true;
          current = [];
        }
      },
      configurable: true,
    });
  }
  const sent = [];
  const veltra = { send: (value) => sent.push(value) };
  await new AsyncFunction("veltra", "document", "btoa", SCRIPT + CALL)(veltra, win.document, win.btoa.bind(win));
  return { sent, cleared };
}

const bytesOf = (n) => Uint8Array.from({ length: n }, (_, i) => (i * 7 + 3) & 0xff);

// A stub with the given size whose contents must never be read.
function stub(name, size, type = "") {
  const refuse = () => {
    throw new Error("read a file that was too large");
  };
  return { name, size, type, arrayBuffer: refuse, text: refuse };
}

test("no input or no file answers the empty text", async () => {
  assert.deepEqual((await pick([], { withInput: false })).sent, [""]);
  const none = await pick([]);
  assert.deepEqual(none.sent, [""]);
  assert.equal(none.cleared, false);
});

test("a ZIP by name or by type travels as Base64 built in chunks equal to the whole file's", async () => {
  const bytes = bytesOf(100000); // more than three 32 KiB slices
  const whole = Buffer.from(bytes).toString("base64");
  for (const [name, type] of [
    ["Chat.ZIP", ""],
    ["export", "application/zip"],
    ["export", "application/x-zip-compressed"],
  ]) {
    const { sent, cleared } = await pick([new File([bytes], name, { type })]);
    assert.equal(sent.length, 1);
    assert.deepEqual(JSON.parse(sent[0]), { name, zip_b64: whole }, name);
    assert.ok(cleared, "the input is cleared");
  }
});

test("a text file travels as its text", async () => {
  const { sent, cleared } = await pick([new File(["h\u00e9llo"], "WhatsApp Chat with Bo.txt", { type: "text/plain" })]);
  assert.deepEqual(JSON.parse(sent[0]), { name: "WhatsApp Chat with Bo.txt", text: "h\u00e9llo" });
  assert.ok(cleared);
});

test("sizes are refused above their limits, unread, and the input is cleared", async () => {
  const cases = [
    [stub("a.zip", 67108864), null],
    [stub("a.zip", 67108865), "ERR:zip_too_large"],
    [stub("a.txt", 134217728), null],
    [stub("a.txt", 134217729), "ERR:text_too_large"],
  ];
  for (const [file, answer] of cases) {
    const { sent, cleared } = await pick([file]);
    if (answer) assert.deepEqual(sent, [answer], `${file.name} ${file.size}`);
    else assert.deepEqual(sent, ["ERR:read a file that was too large"], "at the limit the file is read");
    assert.ok(cleared);
  }
});

test("an exception answers ERR: and its message, or its text form", async () => {
  const broken = { name: "a.txt", size: 3, type: "", text: () => Promise.reject(new DOMException("gone", "NotReadableError")) };
  assert.deepEqual((await pick([broken])).sent, ["ERR:gone"]);
  const odd = { name: "a.txt", size: 3, type: "", text: () => Promise.reject(42) };
  const { sent, cleared } = await pick([odd]);
  assert.deepEqual(sent, ["ERR:42"]);
  assert.ok(cleared);
});
