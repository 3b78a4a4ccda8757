// The page hook that hands the address book's JSON texts to the native side,
// run as the host runs a page script: as the body of an async function, here
// against a bare window object and a channel that records what is sent.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const source = readFileSync(path.join(here, "../page/contacts_changed_hook.js"), "utf8");
const AsyncFunction = (async () => {}).constructor;

function install(send) {
  const window = {};
  const running = new AsyncFunction("window", "veltra", source)(window, { send });
  return { window, running };
}

test("each non-empty text is sent as a string, and the script keeps running", async () => {
  const sent = [];
  const { window, running } = install((value) => sent.push(value));
  let ended = false;
  running.then(() => { ended = true; });
  window.appContactsChanged('[{"name":"Ann","phone":"1"}]');
  window.appContactsChanged([1, 2]);
  window.appContactsChanged("");
  window.appContactsChanged(null);
  window.appContactsChanged();
  await new Promise((resolve) => setTimeout(resolve, 10));
  assert.deepEqual(sent, ['[{"name":"Ann","phone":"1"}]', "1,2"]);
  assert.equal(ended, false);
});

test("nothing the caller passes throws back at it", () => {
  const { window } = install(() => { throw new Error("channel gone"); });
  window.appContactsChanged("[]");
  window.appContactsChanged({ toString() { throw new Error("bad"); } });
});
