// The location share's page script with the device position, the network,
// the timers and the abort played by the test.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const AsyncFunction = (async () => {}).constructor;
const HOSTS = ["one.test", "two.test", "three.test", "four.test", "five.test"];

// Runs the script as the native side sends it. `services[i]` plays the
// i-th service (undefined: a failed request); `device` plays navigator.
async function run({ services = [], geolocation, bridge } = {}) {
  const source = `const hosts = ${JSON.stringify(HOSTS)};\n` +
    readFileSync(path.join(here, "../../../contacts/lobby_location/page/ip_location_answers.js"), "utf8") +
    readFileSync(path.join(here, "../page/location_search.js"), "utf8");
  const sent = [];
  const asked = [];
  const timers = [];
  const veltra = { send: (value) => sent.push(value) };
  const setTimeout = (fn, ms) => timers.push({ fn, ms, cleared: false }) - 1;
  const clearTimeout = (id) => { timers[id].cleared = true; };
  const fetch = (url, init) => {
    const index = HOSTS.findIndex((h) => url.startsWith(`https://${h}/`));
    asked.push(url);
    const play = services[index];
    if (!play) return Promise.reject(new TypeError("Load failed"));
    return play(init.signal, timers);
  };
  const window = bridge ? { AppLocation: bridge } : {};
  const navigator = geolocation === undefined ? {} : { geolocation };
  await new AsyncFunction("veltra", "fetch", "setTimeout", "clearTimeout", "window", "navigator", source)(
    veltra, fetch, setTimeout, clearTimeout, window, navigator);
  return { sent, asked, timers };
}

const answer = (body, status = 200) => async () => ({
  ok: status >= 200 && status < 300,
  status,
  json: async () => (typeof body === "string" ? JSON.parse(body) : body),
});

// A service that never answers: only the 6 s abort ends it.
const hang = (signal, timers) =>
  new Promise((_, reject) => {
    signal.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
    queueMicrotask(() => {
      const timer = timers.findLast((t) => !t.cleared);
      assert.equal(timer.ms, 6000);
      timer.fn();
    });
  });

const position = (lat, lng) => ({
  getCurrentPosition: (ok, _err, options) => {
    assert.deepEqual(options, { timeout: 10000, enableHighAccuracy: true, maximumAge: 0 });
    ok({ coords: { latitude: lat, longitude: lng } });
  },
});
const failing = (code) => ({ getCurrentPosition: (_ok, err) => err({ code }) });

describe("network position", () => {
  test("skips refusals, bad answers and a hang; the first finite pair wins", async () => {
    const { sent, asked, timers } = await run({
      geolocation: failing(2),
      services: [
        answer({ success: false, latitude: 1, longitude: 2 }),
        hang,
        answer({ latitude: "x", longitude: 3 }),
        answer({ loc: "48.85" }),
        answer({ latitude: " 35.5 ", longitude: "139.75" }),
      ],
    });
    assert.deepEqual(sent, [{ status: "unavailable", approxLat: 35.5, approxLng: 139.75 }]);
    assert.deepEqual(asked, [
      "https://one.test/", "https://two.test/api/json", "https://three.test/json/", "https://four.test/json",
      "https://five.test/json/",
    ]);
    assert.equal(timers.length, 5, "each request arms its own abort");
    assert.ok(timers.every((t) => t.ms === 6000 && t.cleared), "each timer stops with its answer or abort");
  });

  test("a two-part loc and the first service's pair", async () => {
    for (const [services, pair] of [
      [[undefined, answer({}, 500), answer("<html>"), answer({ loc: "51.5,-0.12" })], [51.5, -0.12]],
      [[answer({ latitude: 1.5, longitude: 2 }), answer({ latitude: 9, longitude: 9 })], [1.5, 2]],
      [[answer({ loc: "1,2" }), answer({ loc: "1,2" }), answer({ latitude: Infinity, longitude: 1 }),
        answer({ loc: "1,2,3" }), answer({ latitude: null, longitude: 1 })], null],
    ]) {
      const { sent } = await run({ geolocation: failing(1), services });
      const expected = { status: "denied" };
      if (pair) Object.assign(expected, { approxLat: pair[0], approxLng: pair[1] });
      assert.deepEqual(sent, [expected]);
    }
  });
});

describe("device position", () => {
  test("the engine's answer, a missing geolocation, a bridge, a throw", async () => {
    assert.deepEqual((await run({ geolocation: position(91, 2) })).sent, [{ status: "ok", lat: 91, lng: 2 }]);
    assert.deepEqual((await run({})).sent, [{ status: "gps_disabled" }]);
    const bridge = { requestCurrent: async () => ({ status: "ok", lat: 1, lng: 2 }) };
    assert.deepEqual((await run({ bridge, geolocation: failing(1) })).sent, [{ status: "ok", lat: 1, lng: 2 }]);
    const broken = { getCurrentPosition: () => { throw new Error("no"); } };
    assert.deepEqual((await run({ geolocation: broken })).sent, [{ status: "error" }]);
  });
});
