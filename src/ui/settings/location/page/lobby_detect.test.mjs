// The Location page's detection script with the device position, the five
// services, the reverse geocoder, the timers and the abort played by the test.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const AsyncFunction = (async () => {}).constructor;
const HOSTS = ["one.test", "two.test", "three.test", "four.test", "five.test"];
const PATHS = ["/", "/api/json", "/json/", "/json", "/json/"];
const GEOCODER = "https://geo.test/data/reverse-geocode-client";

// Runs the script as the native side sends it. `services[i]` plays the i-th
// service and `geocoder` the reverse geocoder (undefined: a failed request);
// `geolocation` plays navigator.geolocation. Returns the parsed answer, the
// URLs asked in order and the timers.
async function run({ services = [], geocoder, geolocation } = {}) {
  const source = `const hosts = ${JSON.stringify(HOSTS)};\nconst reverseGeocodeUrl = ${JSON.stringify(GEOCODER)};\n` +
    readFileSync(path.join(here, "../../../contacts/lobby_location/page/ip_location_answers.js"), "utf8") +
    readFileSync(path.join(here, "lobby_detect.js"), "utf8");
  const sent = [];
  const asked = [];
  const timers = [];
  const veltra = { send: (value) => sent.push(value) };
  const setTimeout = (fn, ms) => timers.push({ fn, ms, cleared: false }) - 1;
  const clearTimeout = (id) => { timers[id].cleared = true; };
  const fetch = (url, init) => {
    asked.push(url);
    const play = url.startsWith(GEOCODER) ? geocoder : services[HOSTS.findIndex((h) => url.startsWith(`https://${h}/`))];
    if (!play) return Promise.reject(new TypeError("Load failed"));
    return play(init.signal, timers);
  };
  const navigator = geolocation === undefined ? {} : { geolocation };
  await new AsyncFunction("veltra", "fetch", "setTimeout", "clearTimeout", "navigator", source)(
    veltra, fetch, setTimeout, clearTimeout, navigator);
  assert.equal(sent.length, 1);
  assert.ok(timers.every((t) => t.ms === 6000 && t.cleared), "every request has its own 6 s timer, stopped");
  return { answer: JSON.parse(sent[0]), asked, timers };
}

const answer = (body, status = 200) => async () => ({
  ok: status >= 200 && status < 300,
  status,
  json: async () => (typeof body === "string" ? JSON.parse(body) : body),
});

// A service that never answers: only its 6 s abort ends it.
const hang = (signal, timers) =>
  new Promise((_, reject) => {
    signal.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
    queueMicrotask(() => timers.findLast((t) => !t.cleared).fn());
  });

const OPTIONS = { timeout: 10000, enableHighAccuracy: false, maximumAge: 60000 };
const gps = (lat, lng) => ({
  getCurrentPosition: (ok, _err, options) => {
    assert.deepEqual(options, OPTIONS);
    ok({ coords: { latitude: lat, longitude: lng } });
  },
});
const denied = {
  getCurrentPosition: (_ok, err, options) => {
    assert.deepEqual(options, OPTIONS);
    err({ code: 1 });
  },
};
const throwing = { getCurrentPosition: () => { throw new Error("no"); } };
const place = answer({ locality: " Downtown ", city: "Singapore", principalSubdivision: "", countryName: "Singapore" });

describe("position", () => {
  test("GPS wins and no service is asked", async () => {
    const { answer: a, asked } = await run({ geolocation: gps(1.5, 103.25), geocoder: place });
    assert.deepEqual(a, { via: "gps", lat: 1.5, lng: 103.25, label: "", place: "Downtown, Singapore" });
    assert.deepEqual(asked, [`${GEOCODER}?latitude=1.5&longitude=103.25&localityLanguage=en`]);
  });

  test("denied, thrown or absent geolocation falls back to the services in order", async () => {
    for (const geolocation of [denied, throwing, undefined]) {
      const { answer: a, asked } = await run({
        geolocation,
        services: [answer({}, 500), hang, answer("not json"), answer({ loc: "1,2" })],
        geocoder: place,
      });
      assert.deepEqual(a, { via: "ip", lat: 1, lng: 2, label: "", place: "Downtown, Singapore" });
      assert.deepEqual(asked.slice(0, 4), HOSTS.slice(0, 4).map((h, i) => `https://${h}${PATHS[i]}`));
    }
  });

  test("each service's answer shape", async () => {
    const cases = [
      { name: "numbers", at: 0, body: { success: true, latitude: 10, longitude: 20 }, want: [10, 20] },
      { name: "first refused", at: 0, body: { success: false, latitude: 10, longitude: 20 }, want: null },
      { name: "numeric texts", at: 1, body: { latitude: " 1.25", longitude: "-3" }, want: [1.25, -3] },
      { name: "blank text", at: 2, body: { latitude: "", longitude: 3 }, want: null },
      { name: "success false ignored past the first", at: 2, body: { success: false, latitude: 4, longitude: 5 }, want: [4, 5] },
      { name: "loc", at: 3, body: { loc: "7.5,8.25" }, want: [7.5, 8.25] },
      { name: "loc with three parts", at: 3, body: { loc: "1,2,3" }, want: null },
      { name: "loc not text", at: 3, body: { loc: [1, 2] }, want: null },
      { name: "fifth", at: 4, body: { latitude: 9, longitude: "10" }, want: [9, 10] },
      { name: "infinite", at: 4, body: { latitude: "Infinity", longitude: 1 }, want: null },
    ];
    for (const c of cases) {
      const services = [];
      services[c.at] = answer(c.body);
      const { answer: a } = await run({ services, geocoder: answer({}) });
      if (c.want === null) assert.deepEqual(a, { ok: false }, c.name);
      else assert.deepEqual([a.via, a.lat, a.lng, a.place], ["ip", ...c.want, ""], c.name);
    }
  });

  test("nothing anywhere sends ok false and asks no geocoder", async () => {
    const { answer: a, asked } = await run({ geolocation: denied, services: [hang, hang, hang, hang, hang] });
    assert.deepEqual(a, { ok: false });
    assert.equal(asked.length, 5);
  });
});

describe("place", () => {
  test("joins the first of locality and city, the subdivision and the country", async () => {
    const cases = [
      [{ locality: "", city: "Paris", principalSubdivision: "Île-de-France", countryName: "France" }, "Paris, Île-de-France, France"],
      [{ locality: "  ", city: " ", principalSubdivision: " Bavaria ", countryName: 7 }, "Bavaria"],
      [{ countryName: "Chile" }, "Chile"],
      [{}, ""],
    ];
    for (const [body, want] of cases) {
      const { answer: a } = await run({ geolocation: gps(1, 2), geocoder: answer(body) });
      assert.equal(a.place, want);
    }
  });

  test("a failing geocoder leaves the place empty", async () => {
    for (const geocoder of [undefined, answer({}, 500), answer("<html>"), hang]) {
      const { answer: a } = await run({ geolocation: gps(1, 2), geocoder });
      assert.deepEqual(a, { via: "gps", lat: 1, lng: 2, label: "", place: "" });
    }
  });
});
