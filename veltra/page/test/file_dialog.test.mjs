import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { startPage } from "./page_harness.mjs";

// A page whose host answers "__file_dialog" with `answer(request)` (or
// fails with a status), and a managed file input inside a form.
function pageWithFileInput({ attributes = "", respond }) {
  const page = startPage();
  const { win, doc, root } = page;
  root.innerHTML =
    `<form data-veltra-id="3"><input name="note" value="hi">` +
    `<input type="file" name="pick" data-veltra-id="7" ${attributes}></form>`;
  win.TextEncoder = TextEncoder;
  const fetches = [];
  win.fetch = async (url, init) => {
    const request = JSON.parse(new TextDecoder().decode(Uint8Array.from(win.atob(init.headers["x-veltra-data"]), (c) => c.charCodeAt(0))));
    fetches.push({ url, request });
    const { status = 200, body } = respond(request);
    return { ok: status === 200, status, json: async () => body, text: async () => String(body) };
  };
  win.File = class File {
    constructor(bits, name, options) { Object.assign(this, { bits, name, ...options }); }
  };
  win.DataTransfer = class DataTransfer {
    constructor() { this.files = []; this.items = { add: (file) => this.files.push(file) }; }
  };
  const input = doc.querySelector("input[type=file]");
  let files = null;
  Object.defineProperty(input, "files", { set: (list) => { files = list; }, get: () => files });
  return { ...page, input, fetches, files: () => files };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("file inputs", () => {
  test("a click asks the host for a native panel and fires input and change with the answer", async () => {
    const chosen = { key: "pick", text: null, file: { path: "/home/u/b.txt", size: 3, last_modified: 1700000000123, content_type: "text/plain", contents: null } };
    const page = pageWithFileInput({
      attributes: 'accept=".txt,image/*" multiple webkitdirectory="false"',
      respond: (request) => ({ body: { ...request, values: [request.values[0], chosen] } }),
    });
    const click = new page.win.MouseEvent("click", { bubbles: true, cancelable: true });
    page.input.dispatchEvent(click);
    assert.equal(click.defaultPrevented, true);
    await settle();

    assert.equal(page.fetches.length, 1);
    assert.equal(page.fetches[0].url, "veltra://index.html//__file_dialog");
    const { values, ...rest } = page.fetches[0].request;
    assert.deepEqual(rest, {
      accept: ".txt,image/*", multiple: true, directory: false, event: "change&input", target: 7,
      bubbles: true, target_name: "pick",
    });
    // The form's entries as the page serialises them (the empty input included).
    assert.deepEqual(values.map((v) => [v.key, v.text ?? v.file.path]), [["note", "hi"], ["pick", ""]]);
    assert.deepEqual(page.files().map((f) => [f.name, f.type, f.lastModified]), [["/home/u/b.txt", "text/plain", 1700000000123]]);
    const events = page.records.filter((r) => r.name === "input" || r.name === "change");
    assert.deepEqual(events.map((r) => [r.name, r.element, r.bubbles]), [["input", 7, true], ["change", 7, true]]);
    assert.deepEqual(events[1].data.values, [{ key: "note", text: "hi" }, chosen]);
  });

  test("a cancelled panel leaves an empty file list and still fires both events", async () => {
    const page = pageWithFileInput({ respond: (request) => ({ body: { ...request, values: [] } }) });
    page.input.click();
    await settle();
    assert.equal(page.fetches[0].request.accept, null);
    assert.equal(page.fetches[0].request.directory, false);
    assert.deepEqual(page.files(), []);
    assert.deepEqual(page.records.filter((r) => r.name === "input" || r.name === "change").map((r) => r.name), ["input", "change"]);
  });

  test("a failed dialog keeps the input's files and fires nothing", async () => {
    const page = pageWithFileInput({ respond: () => ({ status: 500, body: "Failed to get file metadata" }) });
    page.input.click();
    await settle();
    assert.equal(page.files(), null);
    assert.deepEqual(page.records.filter((r) => r.name === "input" || r.name === "change"), []);
  });

  test("inputs the virtual DOM does not manage keep the engine's own chooser", async () => {
    const page = pageWithFileInput({ respond: () => ({ body: {} }) });
    const loose = page.doc.createElement("input");
    loose.setAttribute("type", "file");
    page.doc.body.append(loose);
    const click = new page.win.MouseEvent("click", { bubbles: true, cancelable: true });
    loose.dispatchEvent(click);
    await settle();
    assert.equal(click.defaultPrevented, false);
    assert.equal(page.fetches.length, 0);
  });

  test("a managed input whose files the page reads itself keeps the engine's own chooser", async () => {
    const page = pageWithFileInput({ attributes: "data-veltra-page-files", respond: () => ({ body: {} }) });
    const click = new page.win.MouseEvent("click", { bubbles: true, cancelable: true });
    page.input.dispatchEvent(click);
    await settle();
    assert.equal(click.defaultPrevented, false);
    assert.equal(page.fetches.length, 0);
  });
});
