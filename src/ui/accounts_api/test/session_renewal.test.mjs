// The renewal script with its three constants put in front, as the native
// side does, run as the page runs it; fetch and the clock are played here.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const body = readFileSync(path.join(here, "../page/session_renewal.js"), "utf8");
const URL_ = "https://accounts.test/session";
const NOW = 1767225600;
const AsyncFunction = (async () => {}).constructor;

async function renew(session, respond, fetchLimitMs = 30000) {
  const requests = [];
  const fetch = async (url, init) => {
    requests.push({ url, init });
    return respond(url, init);
  };
  const DateStub = { now: () => NOW * 1000 + 999 };
  const source =
    `const sessionText = ${JSON.stringify(session ? JSON.stringify(session) : "")};\n` +
    `const marginSecs = 600;\nconst sessionUrl = ${JSON.stringify(URL_)};\n` +
    `const fetchLimitMs = ${fetchLimitMs};\n` +
    body;
  const run = new AsyncFunction("veltra", "fetch", "Date", source);
  const result = await run({}, fetch, DateStub);
  return { result, requests };
}

const answer = (status, value) => async () => ({
  ok: status >= 200 && status < 300,
  status,
  json: async () => (typeof value === "string" ? JSON.parse(value) : value),
});
const base = {
  tavikaccountid: "tavikaccountid7",
  email: "a@b.test",
  access_token: "old",
  refresh_token: "r1",
  expires_at: NOW + 601,
  pin_required: true,
};

describe("session renewal script", () => {
  test("freshness: strictly beyond now + margin is fresh, no or zero expiry renews", async () => {
    const fresh = await renew(base, answer(500, {}));
    assert.deepEqual(fresh.result, { ok: true, reason: "still_fresh", expires_at: NOW + 601 });
    assert.equal(fresh.requests.length, 0);
    for (const expires_at of [NOW + 600, 0, null, undefined, "9999999999"]) {
      const { requests } = await renew({ ...base, expires_at }, answer(200, { access_token: "n" }));
      assert.equal(requests.length, 1, `expires_at ${expires_at}`);
    }
  });

  test("nothing is sent without a session or a refresh token", async () => {
    assert.deepEqual((await renew(null, answer(200, {}))).result, { ok: false, reason: "no_session" });
    for (const refresh_token of ["", undefined]) {
      const { result, requests } = await renew({ ...base, expires_at: 0, refresh_token }, answer(200, {}));
      assert.deepEqual(result, { ok: false, reason: "no_refresh_token" });
      assert.equal(requests.length, 0);
    }
  });

  test("the request posts the refresh token as JSON", async () => {
    const { requests } = await renew({ ...base, expires_at: 0 }, answer(200, { access_token: "n" }));
    assert.equal(requests[0].url, URL_);
    assert.equal(requests[0].init.method, "POST");
    assert.equal(requests[0].init.headers["Content-Type"], "application/json");
    assert.deepEqual(JSON.parse(requests[0].init.body), { refresh_token: "r1" });
  });

  test("a refusal carries its JSON body, or an empty object", async () => {
    const banned = { error: "account_banned", message: "Banned.", appeal_token: "t" };
    assert.deepEqual((await renew({ ...base, expires_at: 0 }, answer(403, banned))).result, {
      ok: false,
      reason: "http_403",
      refused_body: banned,
    });
    assert.deepEqual((await renew({ ...base, expires_at: 0 }, answer(401, "<html>"))).result, {
      ok: false,
      reason: "http_401",
      refused_body: {},
    });
  });

  test("an answer without an access token, or no JSON, is no renewal", async () => {
    for (const value of ["not json", null, {}, { access_token: "" }]) {
      const { result } = await renew({ ...base, expires_at: 0 }, answer(200, value));
      assert.deepEqual(result, { ok: false, reason: "no_token_in_resp" }, JSON.stringify(value));
    }
  });

  test("merge: the answer's fields replace, missing ones keep or drop as they should", async () => {
    const full = await renew({ ...base, expires_at: 0 }, answer(200, {
      access_token: "a2", refresh_token: "r2", expires_at: NOW + 3600, tavikaccountid: "tavikaccountid8",
      email: "new@b.test", pin_required: false, extra: 1,
    }));
    assert.deepEqual(full.result, {
      ok: true,
      reason: "refreshed",
      merged: { tavikaccountid: "tavikaccountid8", email: "new@b.test", access_token: "a2", refresh_token: "r2",
                expires_at: NOW + 3600, pin_required: true },
    });
    const bare = await renew({ ...base, expires_at: NOW }, answer(200, { access_token: "a2" }));
    assert.deepEqual(bare.result.merged, {
      tavikaccountid: "tavikaccountid7", email: "a@b.test", access_token: "a2", refresh_token: "r1", pin_required: true,
    });
  });

  test("a failed fetch reports its message", async () => {
    const { result } = await renew({ ...base, expires_at: 0 }, async () => {
      throw new TypeError("Load failed");
    });
    assert.deepEqual(result, { ok: false, reason: "Load failed" });
    const bare = await renew({ ...base, expires_at: 0 }, async () => {
      throw {};
    });
    assert.deepEqual(bare.result, { ok: false, reason: "exception" });
  });

  test("a request that does not answer in time is aborted and reported", async () => {
    const never = (url, init) =>
      new Promise((_, reject) => {
        init.signal.addEventListener("abort", () => reject(new Error("The operation was aborted.")));
      });
    const { result, requests } = await renew({ ...base, expires_at: 0 }, never, 20);
    assert.equal(requests.length, 1);
    assert.deepEqual(result, { ok: false, reason: "The operation was aborted." });
    // A body that never ends is cut by the same limit.
    const stalledBody = (url, init) => ({
      ok: true,
      status: 200,
      json: () =>
        new Promise((_, reject) => init.signal.addEventListener("abort", () => reject(new Error("aborted")))),
    });
    assert.deepEqual((await renew({ ...base, expires_at: 0 }, stalledBody, 20)).result, {
      ok: false,
      reason: "no_token_in_resp",
    });
  });
});
