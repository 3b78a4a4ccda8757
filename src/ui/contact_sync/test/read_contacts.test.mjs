// The address-book read script, run as the host runs a page script: as the
// body of an async function, here against a bare window object.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const source = readFileSync(path.join(here, "../page/read_contacts.js"), "utf8");
const AsyncFunction = (async () => {}).constructor;
const run = (window) => new AsyncFunction("window", "veltra", source)(window, null);

test("calls the bridge once when the page defines it", async () => {
  let calls = 0;
  await run({ __app_read_contacts: () => { calls += 1; } });
  assert.equal(calls, 1);
});

test("does nothing without a bridge, or with one that is no function", async () => {
  await run({});
  await run({ __app_read_contacts: "not a function" });
});

test("a bridge that throws or rejects fails nothing", async () => {
  let rejected = false;
  const unhandled = () => { rejected = true; };
  process.on("unhandledRejection", unhandled);
  try {
    await run({ __app_read_contacts: () => { throw new Error("no access"); } });
    await run({ __app_read_contacts: () => Promise.reject(new Error("denied")) });
    await new Promise((resolve) => setTimeout(resolve, 10));
    assert.equal(rejected, false);
  } finally {
    process.off("unhandledRejection", unhandled);
  }
});
