// The contacts screen's two page scripts as the page runs them, with the
// window, navigator, services and timers played by the test.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const AsyncFunction = (async () => {}).constructor;
const ENDPOINTS = ["https://near-1.test/json", "https://near-2.test/json"];

function timerSet() {
  const timers = [];
  return {
    timers,
    setTimeout: (fn, ms) => timers.push({ fn, ms, cleared: false }) - 1,
    clearTimeout: (id) => { if (timers[id]) timers[id].cleared = true; },
  };
}

// The location script: `gps` is the navigator.geolocation (or undefined),
// `services[i]` the fetch of service i.
async function locate(gps, services) {
  const source = `const endpoints = ${JSON.stringify(ENDPOINTS)};\n` +
    readFileSync(path.join(here, "nearby_location.js"), "utf8");
  const sent = [];
  const fetched = [];
  const t = timerSet();
  const fetch = (url) => { fetched.push(url); return services[ENDPOINTS.indexOf(url)](); };
  await new AsyncFunction("veltra", "navigator", "fetch", "setTimeout", "clearTimeout", "AbortController", source)(
    { send: (v) => sent.push(v) }, { geolocation: gps }, fetch, t.setTimeout, t.clearTimeout, AbortController);
  assert.equal(sent.length, 1);
  assert.ok(t.timers.every((x) => x.ms === 6000 && x.cleared), "each request has its 6 s abort");
  return { answer: JSON.parse(sent[0]), fetched };
}

const json = (body, ok = true) => async () => ({ ok, json: async () => body });
const denied = { getCurrentPosition: (_, fail, options) => { assert.deepEqual(options, { timeout: 10000, maximumAge: 0 }); fail({ code: 2 }); } };

describe("Nearby location", () => {
  test("a GPS fix wins and asks no service", async () => {
    const gps = { getCurrentPosition: (ok) => ok({ coords: { latitude: 1.5, longitude: 2.5 } }) };
    const { answer, fetched } = await locate(gps, []);
    assert.deepEqual(answer, { via: "gps", lat: 1.5, lng: 2.5 });
    assert.deepEqual(fetched, []);
  });
  test("without a fix the first service's loc is read", async () => {
    const { answer } = await locate(denied, [json({ loc: "1.29,103.85" }), json({})]);
    assert.deepEqual(answer, { via: "ip", lat: 1.29, lng: 103.85 });
  });
  test("a malformed loc falls to the second service, which may answer numeric text", async () => {
    for (const loc of ["1.29", "a,b", "1,2,3", 7]) {
      const { answer, fetched } = await locate(undefined, [json({ loc }), json({ latitude: "-33.8", longitude: 151.2 })]);
      assert.deepEqual(answer, { via: "ip", lat: -33.8, lng: 151.2 }, String(loc));
      assert.deepEqual(fetched, ENDPOINTS);
    }
  });
  test("failed services leave denied", async () => {
    const fail = async () => { throw new TypeError("Load failed"); };
    for (const second of [json({}, false), fail, json({ latitude: "x", longitude: 1 }), json({ latitude: null, longitude: 1 })]) {
      const { answer } = await locate(denied, [json({ loc: "1,2" }, false), second]);
      assert.deepEqual(answer, { via: "denied" });
    }
  });
});

// The address-book script with `win` as window and `nav` as navigator.
async function readBook(win, nav, ContactsManager) {
  const source = readFileSync(path.join(here, "device_contacts.js"), "utf8");
  const sent = [];
  const t = timerSet();
  await new AsyncFunction("veltra", "window", "navigator", "ContactsManager", "setTimeout", "clearTimeout", source)(
    { send: (v) => sent.push(v) }, win, nav, ContactsManager, t.setTimeout, t.clearTimeout);
  assert.equal(sent.length, 1);
  return { answer: JSON.parse(sent[0]), timers: t.timers };
}

function bridge(onFetch) {
  const listeners = {};
  const win = {
    addEventListener: (name, fn) => { listeners[name] = fn; },
    removeEventListener: (name, fn) => { if (listeners[name] === fn) delete listeners[name]; },
    AppContacts: { fetch: () => onFetch(listeners) },
  };
  return { win, listeners };
}

describe("address book", () => {
  test("the bridge's event answers, blank numbers dropped, empty read as ok", async () => {
    const { win, listeners } = bridge((l) => l["app:device-contacts"]({
      detail: { status: "ok", contacts: [{ name: "Ann", tel: "+65 1" }, { name: "Blank", tel: "  " }, { tel: "2" }] },
    }));
    const { answer } = await readBook(win, {}, undefined);
    assert.deepEqual(answer, { status: "ok", contacts: [{ name: "Ann", tel: "+65 1" }, { name: "", tel: "2" }] });
    assert.deepEqual(listeners, {}, "the listener is removed");
    const empty = bridge((l) => l["app:device-contacts"]({ detail: { status: "empty" } }));
    assert.deepEqual((await readBook(empty.win, {}, undefined)).answer, { status: "ok", contacts: [] });
  });
  test("a silent bridge times out after 120 s", async () => {
    let timers;
    const { win, listeners } = bridge(() => { queueMicrotask(() => timers.find((x) => x.ms === 120000).fn()); });
    const source = readFileSync(path.join(here, "device_contacts.js"), "utf8");
    const sent = [];
    const t = timerSet();
    timers = t.timers;
    await new AsyncFunction("veltra", "window", "navigator", "ContactsManager", "setTimeout", "clearTimeout", source)(
      { send: (v) => sent.push(v) }, win, {}, undefined, t.setTimeout, t.clearTimeout);
    assert.deepEqual(JSON.parse(sent[0]), { status: "timeout" });
    assert.deepEqual(listeners, {});
  });
  test("a refusal is passed on; no bridge and no picker is unsupported", async () => {
    const { win } = bridge((l) => l["app:device-contacts"]({ detail: { status: "denied" } }));
    assert.deepEqual((await readBook(win, {}, undefined)).answer, { status: "denied" });
    assert.deepEqual((await readBook({}, {}, undefined)).answer, { status: "unsupported" });
  });
  test("the browser's picker gives the first name and number", async () => {
    const nav = { contacts: { select: async (props, opts) => {
      assert.deepEqual(props, ["name", "tel"]);
      assert.deepEqual(opts, { multiple: true });
      return [{ name: ["Ann", "A"], tel: ["1", "2"] }, { name: [], tel: [] }];
    } } };
    assert.deepEqual((await readBook({}, nav, function ContactsManager() {})).answer,
      { status: "ok", contacts: [{ name: "Ann", tel: "1" }] });
    const throwing = { contacts: { select: async () => { throw new Error("nope"); } } };
    assert.deepEqual((await readBook({}, throwing, function ContactsManager() {})).answer,
      { status: "error", message: "Error: nope" });
  });
});
