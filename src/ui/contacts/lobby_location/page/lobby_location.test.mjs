// The lobby lookup as the page runs it, with the three services, the
// timers, the abort and the clock played by the test. No DOM is needed.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const AsyncFunction = (async () => {}).constructor;
const ENDPOINTS = ["https://one.test/json", "https://two.test/json", "https://three.test/json"];
const NOW = 1767225600000;

// Runs the script with the endpoints in front, as the native side sends it.
// `services[i](signal, timers)` plays the fetch of service i. Returns what the
// script sent, parsed when it is not empty, and the URLs it fetched.
async function run(services) {
  const source = `const endpoints = ${JSON.stringify(ENDPOINTS)};\n` + readFileSync(path.join(here, "lobby_location.js"), "utf8");
  const sent = [];
  const fetched = [];
  const timers = [];
  const veltra = { send: (value) => sent.push(value) };
  const setTimeout = (fn, ms) => timers.push({ fn, ms, cleared: false }) - 1;
  const clearTimeout = (id) => { timers[id].cleared = true; };
  const fetch = (url, init) => {
    fetched.push(url);
    return services[ENDPOINTS.indexOf(url)](init.signal, timers);
  };
  const Date = { now: () => NOW };
  await new AsyncFunction("veltra", "fetch", "setTimeout", "clearTimeout", "Date", source)(
    veltra, fetch, setTimeout, clearTimeout, Date);
  assert.equal(sent.length, 1);
  assert.ok(timers.every((t) => t.ms === 4000 && t.cleared), "every timer is 4 s and stopped");
  return { answer: sent[0] === "" ? null : JSON.parse(sent[0]), raw: sent[0], fetched };
}

const answer = (status, body) => async () => ({
  ok: status >= 200 && status < 300,
  status,
  json: async () => (typeof body === "string" ? JSON.parse(body) : body),
});
const unreachable = async () => { throw new TypeError("Load failed"); };

// A service that never answers: only its 4 s abort ends the fetch.
const silent = (signal, timers) =>
  new Promise((_, reject) => {
    signal.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
    queueMicrotask(() => timers.find((t) => !t.cleared).fn());
  });

describe("lobby lookup", () => {
  test("a silent first service and a second without success leave the third's answer", async () => {
    const { answer: found, fetched } = await run([
      silent,
      answer(200, { success: false, latitude: 1, longitude: 2, city: "Nowhere" }),
      answer(200, { latitude: 48.1, longitude: 11.5, cityName: "Munich", countryName: "Germany" }),
    ]);
    assert.deepEqual(fetched, ENDPOINTS);
    assert.deepEqual(found, {
      lat: 48.1, lng: 11.5, label: "48.10000, 11.50000", set_at_ms: NOW, method: "ip", place: "Munich, Germany",
    });
  });

  test("the first service that gives coordinates wins, with its own member names", async () => {
    const { answer: found, fetched } = await run([
      answer(200, { latitude: -33.86785, longitude: 151.20732, city: "Sydney", country_name: "Australia" }),
      unreachable,
      unreachable,
    ]);
    assert.deepEqual(fetched, [ENDPOINTS[0]]);
    assert.equal(found.place, "Sydney, Australia");
    assert.equal(found.label, "-33.86785, 151.20732");

    const second = await run([
      answer(503, "{}"),
      answer(200, { success: true, latitude: 59.9, longitude: 10.75, city: "Oslo", country: "NO" }),
      unreachable,
    ]);
    assert.deepEqual(second.fetched, ENDPOINTS.slice(0, 2));
    assert.equal(second.answer.place, "Oslo, NO");
  });

  test("the place holds whichever of city and country is known", async () => {
    for (const [body, place] of [
      [{ city: "Lyon" }, "Lyon"],
      [{ country_name: "France" }, "France"],
      [{ city: "  ", country_name: "France" }, "France"],
      [{ city: 7, country_name: null }, ""],
      [{}, ""],
    ]) {
      const { answer: found } = await run([answer(200, { latitude: 45.76, longitude: 4.84, ...body }), unreachable, unreachable]);
      assert.equal(found.place, place, JSON.stringify(body));
    }
  });

  test("no coordinates from any service gives an empty text", async () => {
    for (const first of [
      answer(200, { latitude: "48.1", longitude: 11.5 }),
      answer(200, { latitude: 48.1 }),
      answer(200, "null"),
      answer(200, "[1, 2]"),
      answer(200, "<html>"),
      answer(500, { latitude: 48.1, longitude: 11.5 }),
      unreachable,
      silent,
    ]) {
      const { raw, fetched } = await run([first, answer(200, { success: false }), answer(200, { cityName: "X" })]);
      assert.equal(raw, "");
      assert.deepEqual(fetched, ENDPOINTS);
    }
  });
});
