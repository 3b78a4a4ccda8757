// The callback reader script with its three constants put in front, as the
// native side does, and the session exchange played by the test.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { runReader } from "./reader_page.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const body = readFileSync(path.join(here, "../page/callback_reader.js"), "utf8");
const SESSION_URL = "https://accounts.test/auth/session";
const CALLBACK = "chat.tavik.desktop://auth/callback";

async function read(callbackUrl, respond) {
  const source =
    `const callbackUrl = ${JSON.stringify(callbackUrl)};\n` +
    `const sessionUrl = ${JSON.stringify(SESSION_URL)};\n` +
    `const supportEmail = "help@tavik.test";\n` +
    body;
  const run = await runReader(source, respond);
  assert.equal(run.sent.length, 1, "exactly one message");
  assert.equal(typeof run.sent[0], "string");
  return { ...run, result: JSON.parse(run.sent[0]) };
}

const packed = (value) => Buffer.from(JSON.stringify(value)).toString("base64url");
const answer = (ok, bodyValue) => async () => ({
  ok,
  json: async () => (typeof bodyValue === "string" ? JSON.parse(bodyValue) : bodyValue),
});
const pick = (result, keys) => Object.fromEntries(keys.map((k) => [k, result[k]]));

describe("callback reader", () => {
  test("every answer has all the fields, in order", async () => {
    const { result } = await read(`${CALLBACK}?error=x`);
    assert.deepEqual(Object.keys(result), [
      "ok", "message", "session", "kind", "pending_token", "pending_email", "error", "state", "appeal_token",
    ]);
  });

  test("errors", async () => {
    for (const [url, message, state] of [
      [`${CALLBACK}?auth_error=not_on_allowlist&state=s1`, "not_on_allowlist", "s1"],
      [`${CALLBACK}?auth_error=not_on_allowlist&auth_error_detail=%20Not%20invited.%20`, "Not invited.", ""],
      [`${CALLBACK}#error=access_denied&error_description=You%20said%20no&state=f`, "You said no", "f"],
      [
        `${CALLBACK}?auth_error=account_banned`,
        "Your account has been banned. Please contact help@tavik.test with your tavikaccountid to appeal.",
        "",
      ],
      [`${CALLBACK}?auth_error=account_banned&auth_error_detail=Banned%20for%20spam.`, "Banned for spam.", ""],
      // An error wins over a session in the same callback.
      [`${CALLBACK}?error=x&tavik_session=${packed({ access_token: "a" })}`, "x", ""],
    ]) {
      const { result, requests } = await read(url);
      assert.deepEqual(pick(result, ["ok", "message", "session", "state"]), { ok: false, message, session: null, state }, url);
      assert.equal(requests.length, 0);
    }
  });

  test("a pending sign-up", async () => {
    const { result } = await read(`${CALLBACK}#pending_signup_token=p1&email=a%40b.test&state=s2`);
    assert.deepEqual(pick(result, ["ok", "kind", "pending_token", "pending_email", "message", "session", "state"]), {
      ok: true,
      kind: "pending",
      pending_token: "p1",
      pending_email: "a@b.test",
      message: "",
      session: null,
      state: "s2",
    });
  });

  test("the fragment's value comes before the query's", async () => {
    const { result } = await read(`${CALLBACK}?state=from-query&error=q#state=from-fragment`);
    assert.equal(result.state, "from-fragment");
    assert.equal((await read(`${CALLBACK}?state=from-query&error=q`)).result.state, "from-query");
  });

  test("a packed session lands with its PIN flag", async () => {
    const session = { access_token: "a1", refresh_token: "r1", email: "é@b.test", expires_at: 99 };
    for (const [url, pin] of [
      [`${CALLBACK}#tavik_session=${packed(session)}&pin_required=1&state=s3`, true],
      [`${CALLBACK}?session=${packed(session)}&pin_required=true&state=s3`, false],
    ]) {
      const { result, requests } = await read(url);
      assert.deepEqual(pick(result, ["ok", "message", "state"]), { ok: true, message: "Signed in.", state: "s3" });
      assert.deepEqual(result.session, { ...session, pin_required: pin });
      assert.equal(requests.length, 0);
    }
  });

  test("the service's PIN flag holds whatever the URL says", async () => {
    const needsPin = { access_token: "a3", refresh_token: "r3", pin_required: true };
    for (const url of [
      `${CALLBACK}#tavik_session=${packed(needsPin)}&state=s6`,
      `${CALLBACK}#tavik_session=${packed(needsPin)}&pin_required=0&state=s6`,
    ]) {
      assert.equal((await read(url)).result.session.pin_required, true, url);
    }
    const exchanged = await read(`${CALLBACK}#access_token=a3&refresh_token=r3&state=s6`, answer(true, { session: needsPin }));
    assert.equal(exchanged.result.session.pin_required, true);
  });

  test("the two tokens are exchanged at the session URL", async () => {
    const landed = { access_token: "a2", refresh_token: "r2" };
    const { result, requests } = await read(
      `${CALLBACK}#access_token=a2&refresh_token=r2&expires_at=1700000000&state=s4`,
      answer(true, { session: landed })
    );
    assert.equal(requests.length, 1);
    assert.equal(requests[0].url, SESSION_URL);
    assert.equal(requests[0].init.method, "POST");
    assert.deepEqual(requests[0].init.headers, { "Content-Type": "application/json" });
    assert.deepEqual(JSON.parse(requests[0].init.body), { access_token: "a2", refresh_token: "r2", expires_at: 1700000000 });
    assert.deepEqual(result.session, { ...landed, pin_required: false });
    assert.equal(result.state, "s4");

    const noExpiry = await read(`${CALLBACK}#access_token=a&refresh_token=r`, answer(true, { session: landed }));
    assert.equal(JSON.parse(noExpiry.requests[0].init.body).expires_at, null);
  });

  test("no session: could not finish", async () => {
    for (const [url, respond, exchanged] of [
      [`${CALLBACK}#access_token=a&refresh_token=r&state=s5`, answer(true, {}), true],
      [`${CALLBACK}#access_token=a&refresh_token=r&state=s5`, answer(false, { session: { access_token: "a" } }), true],
      [`${CALLBACK}#access_token=a&refresh_token=r&state=s5`, answer(true, "not json"), true],
      [`${CALLBACK}#access_token=a&state=s5`, answer(true, { session: { access_token: "a" } }), false],
      [`${CALLBACK}#tavik_session=%%%&state=s5`, undefined, false],
      [`${CALLBACK}#tavik_session=${packed({ refresh_token: "r" })}&state=s5`, undefined, false],
      [`${CALLBACK}#tavik_session=${packed([1])}&state=s5`, undefined, false],
      [`${CALLBACK}?state=s5`, undefined, false],
    ]) {
      const { result, requests } = await read(url, respond);
      assert.deepEqual(pick(result, ["ok", "message", "session", "state"]), {
        ok: false,
        message: "Could not finish sign in.",
        session: null,
        state: "s5",
      }, url);
      assert.equal(requests.length, exchanged ? 1 : 0, url);
    }
  });

  test("a thrown error is the message, without the state", async () => {
    const failing = async () => {
      throw new Error("Load failed");
    };
    const { result } = await read(`${CALLBACK}#access_token=a&refresh_token=r&state=s6`, failing);
    assert.deepEqual(pick(result, ["ok", "message", "session", "state"]), {
      ok: false, message: "Load failed", session: null, state: "",
    });
    const unparsable = await read("not a url");
    assert.equal(unparsable.result.ok, false);
    assert.notEqual(unparsable.result.message, "");
  });
  test("hostile parameters come back as text", async () => {
    const values = [
      '<img src=x onerror=alert(1)>',
      'q"uote\\back</script>',
      "line\u2028sep\u2029para",
      "nul\u0000byte",
      "x".repeat(200000),
    ];
    for (const value of values) {
      const encoded = encodeURIComponent(value);
      const { result } = await read(`${CALLBACK}?error_description=${encoded}&state=${encoded}`);
      assert.equal(result.message, value);
      assert.equal(result.state, value);
      const pending = await read(`${CALLBACK}#pending_signup_token=${encoded}&email=${encoded}&state=s`);
      assert.equal(pending.result.pending_token, value);
      assert.equal(pending.result.pending_email, value);
    }
  });
});
