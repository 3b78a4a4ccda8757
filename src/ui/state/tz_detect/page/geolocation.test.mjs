// The two IP-geolocation scripts as the page runs them, with the network,
// the timers and the abort played by the test. No DOM is needed.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const AsyncFunction = (async () => {}).constructor;

// Runs a script with the endpoint in front, as the native side sends it;
// `respond(url, signal)` plays fetch. Returns what the script sent and the
// timers it armed.
async function run(name, respond) {
  const source = `const endpoint = "https://geo.test/json";\n` + readFileSync(path.join(here, name), "utf8");
  const sent = [];
  const timers = [];
  const veltra = { send: (value) => sent.push(value) };
  const setTimeout = (fn, ms) => timers.push({ fn, ms, cleared: false }) - 1;
  const clearTimeout = (id) => { timers[id].cleared = true; };
  const fetch = (url, init) => respond(url, init.signal, timers);
  await new AsyncFunction("veltra", "fetch", "setTimeout", "clearTimeout", source)(veltra, fetch, setTimeout, clearTimeout);
  return { sent, timers };
}

const answer = (status, body) => async () => ({
  ok: status >= 200 && status < 300,
  status,
  json: async () => (typeof body === "string" ? JSON.parse(body) : body),
});

// A service that never answers: only the abort ends the fetch.
const silent = (url, signal, timers) =>
  new Promise((_, reject) => {
    signal.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
    queueMicrotask(() => {
      const timer = timers.find((t) => !t.cleared);
      assert.equal(timer.ms, 6000);
      timer.fn();
    });
  });

describe("calling code", () => {
  test("answers", async () => {
    for (const [respond, expected] of [
      [answer(200, { country_calling_code: "+44", country_code: "GB" }), "+44"],
      [answer(500, { country_calling_code: "+1" }), "+1"],  // the status is not checked
      [answer(200, { country_calling_code: 65 }), "65"],
      [answer(200, {}), ""],
      [answer(200, "null"), ""],
      [answer(200, "<html>"), ""],
      [async () => { throw new TypeError("Load failed"); }, ""],
    ]) {
      const { sent, timers } = await run("calling_code.js", respond);
      assert.deepEqual(sent, [expected]);
      assert.equal(timers[0].ms, 6000);
    }
  });

  test("a service slower than 6 s gives an empty text", async () => {
    const { sent } = await run("calling_code.js", silent);
    assert.deepEqual(sent, [""]);
  });

  test("the timer stops once the answer is there", async () => {
    const { timers } = await run("calling_code.js", answer(200, { country_calling_code: "+65" }));
    assert.equal(timers[0].cleared, true);
  });
});

describe("country", () => {
  test("answers", async () => {
    for (const [respond, expected] of [
      [answer(200, { country: "gb" }), "gb"],
      [answer(200, { country: " GB " }), " GB "],
      [answer(500, { country: "GB" }), ""],
      [answer(404, "not json"), ""],
      [answer(200, {}), ""],
      [answer(200, "<html>"), ""],
      [async () => { throw new TypeError("Load failed"); }, ""],
    ]) {
      const { sent } = await run("country_code.js", respond);
      assert.deepEqual(sent, [expected]);
    }
  });

  test("a service slower than 6 s gives an empty text", async () => {
    const { sent } = await run("country_code.js", silent);
    assert.deepEqual(sent, [""]);
  });
});
