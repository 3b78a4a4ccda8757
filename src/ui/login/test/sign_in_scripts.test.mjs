// The e-mail link's start and poll scripts and the landing reader, run as
// the page runs them (the body of an async function), with the service
// played here and the landing read from a jsdom page's address.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");

const script = (name) => readFileSync(path.join(here, "../page", name), "utf8");
const AsyncFunction = (async () => {}).constructor;
const HOSTILE = [
  'q"uote',
  "back\\slash",
  "</script><script>alert(1)</script>",
  "line\u2028sep\u2029para",
  "nul\u0000byte",
  "x".repeat(200000),
];

const answer = (status, body) => async () => ({
  ok: status >= 200 && status < 300,
  status,
  json: async () => (typeof body === "string" ? JSON.parse(body) : body),
});

async function runWith(source, respond) {
  const requests = [];
  const fetch = async (url, init) => {
    requests.push({ url, init });
    return respond(url, init);
  };
  const result = await new AsyncFunction("veltra", "fetch", source)({}, fetch);
  return { result, requests };
}

const start = (email, respond) =>
  runWith(
    `const startUrl = "https://accounts.test/auth/start";\nconst email = ${JSON.stringify(email)};\n` +
      `const returnTo = "veltra://index.html/";\n${script("magic_link_start.js")}`,
    respond
  );
const poll = (attemptId, respond) =>
  runWith(
    `const pollUrl = "https://accounts.test/auth/poll";\nconst attemptId = ${JSON.stringify(attemptId)};\n` +
      script("magic_link_poll.js"),
    respond
  );

describe("link start", () => {
  test("sends the address as typed, whatever it holds", async () => {
    for (const email of HOSTILE) {
      const { result, requests } = await start(email, answer(200, { attempt_id: "a1", pin: "123456" }));
      assert.equal(requests.length, 1);
      assert.equal(requests[0].init.method, "POST");
      assert.deepEqual(JSON.parse(requests[0].init.body), {
        email,
        client_app: "chat",
        return_to: "veltra://index.html/",
      });
      assert.deepEqual(result, {
        ok: true,
        message: "Sign-in link sent. Check your email and open it to continue.",
        magic_pin: "123456",
        attempt_id: "a1",
      });
    }
  });

  test("answers", async () => {
    const cases = [
      [answer(200, {}), { ok: false, message: "Could not send sign-in link." }],
      [answer(200, { attempt_id: "" }), { ok: false, message: "Could not send sign-in link." }],
      [answer(429, { error: "Too many requests" }), { ok: false, message: "Too many requests" }],
      [answer(500, { attempt_id: "a1" }), { ok: false, message: "Could not send sign-in link." }],
      [answer(200, "not json"), { ok: false, message: "Could not send sign-in link." }],
      [answer(200, null), { ok: false, message: "Could not send sign-in link." }],
      [answer(200, { attempt_id: "a1" }), { ok: true, magic_pin: "", attempt_id: "a1" }],
      [answer(200, { attempt_id: "a1", pin: 5 }), { ok: true, magic_pin: "", attempt_id: "a1" }],
      [
        async () => {
          throw new TypeError("Load failed");
        },
        { ok: false, message: "Couldn't reach Tavik. Please check your connection and try again." },
      ],
    ];
    for (const [respond, expected] of cases) {
      const { result } = await start("a@b.test", respond);
      for (const [key, value] of Object.entries(expected)) assert.equal(result[key], value, JSON.stringify(expected));
    }
  });
});

const review = (pin, account, respond) =>
  runWith(
    `const reviewUrl = "https://accounts.test/auth/review-pin";\nconst pin = ${JSON.stringify(pin)};\n` +
      `const account = ${JSON.stringify(account)};\n${script("review_pin.js")}`,
    respond
  );

describe("reviewer PIN", () => {
  const session = { access_token: "a", email: "test1@review.test" };
  test("answers", async () => {
    const cases = [
      [answer(200, { session }), { ok: true, message: "Signed in.", session }],
      [answer(200, { session: { access_token: "a", email: "" } }), { ok: false, message: "Could not verify PIN.", error: "", appeal_token: "" }],
      [answer(200, { session: { access_token: "a" } }), { ok: false, message: "Could not verify PIN.", error: "", appeal_token: "" }],
      [
        answer(403, { error: "account_banned", message: " Banned. ", appeal_token: "ap" }),
        { ok: false, message: "Banned.", error: "account_banned", appeal_token: "ap" },
      ],
      [answer(403, { error: "not_on_allowlist" }), { ok: false, message: "not_on_allowlist", error: "not_on_allowlist", appeal_token: "" }],
      [answer(500, "<html>"), { ok: false, message: "Could not verify PIN.", error: "", appeal_token: "" }],
      [
        async () => {
          throw new TypeError("Load failed");
        },
        { ok: false, message: "Couldn't reach Tavik. Please check your connection and try again." },
      ],
    ];
    for (const [respond, expected] of cases) assert.deepEqual((await review("123456789", "test1", respond)).result, expected);
  });

  test("hostile values are sent as typed", async () => {
    for (const value of HOSTILE) {
      const { requests } = await review(value, value, answer(200, { session }));
      assert.deepEqual(JSON.parse(requests[0].init.body), { pin: value, account: value, client_app: "chat" });
    }
  });
});

describe("link poll", () => {
  test("the attempt id is encoded into the query", async () => {
    for (const attemptId of HOSTILE.slice(0, 5).concat(["a&wait=0#x"])) {
      const { requests } = await poll(attemptId, answer(200, { status: "pending" }));
      const url = new URL(requests[0].url);
      assert.equal(url.origin + url.pathname, "https://accounts.test/auth/poll");
      assert.equal(url.searchParams.get("attempt_id"), attemptId);
      assert.equal(url.searchParams.get("wait"), "1");
      assert.equal(url.hash, "");
    }
  });

  test("answers come back as they are, or as network_error", async () => {
    const cases = [
      [answer(200, { status: "session", extra: 1 }), { status: "session", extra: 1 }],
      [answer(500, "oops"), {}],
      [answer(200, null), {}],
      [answer(200, [1, 2]), [1, 2]],
      [
        async () => {
          throw new Error("offline");
        },
        { status: "network_error" },
      ],
    ];
    for (const [respond, expected] of cases) assert.deepEqual((await poll("a1", respond)).result, expected);
  });
});

describe("landing reader", () => {
  const NOW = 1767225600;
  function land(address) {
    const dom = new JSDOM("<!DOCTYPE html><body></body>", { url: address, runScripts: "outside-only" });
    const win = dom.window;
    win.Date.now = () => NOW * 1000 + 500;
    const run = win.eval(`(async function (veltra) {\n${script("sign_in_landing.js")}\n})`);
    // Through JSON, as the host reads it (and out of the page's realm).
    return run(null).then((result) => ({ result: JSON.parse(JSON.stringify(result)), address: win.location.href }));
  }
  const BASE = "https://index.test/login";

  test("a session in the fragment, with its expiry", async () => {
    const cases = [
      ["3600", NOW + 3600],
      ["0", null],
      ["", null],
      ["-5", null],
      ["12abc", null],
      ["1e3", null],
    ];
    for (const [expiresIn, expiresAt] of cases) {
      const { result, address } = await land(
        `${BASE}?keep=1#access_token=a&refresh_token=r&email=e%40x.test&expires_in=${expiresIn}&pin_required=1&state=s1`
      );
      assert.equal(result.kind, "session");
      assert.deepEqual(result.session, {
        access_token: "a",
        refresh_token: "r",
        email: "e@x.test",
        expires_at: expiresAt,
        pin_required: true,
      });
      assert.equal(result.state, "s1");
      assert.equal(address, `${BASE}?keep=1`, "the fragment is taken out");
    }
    const { result } = await land(`${BASE}#access_token=a`);
    assert.deepEqual(result.session, { access_token: "a", refresh_token: "", email: "", expires_at: null, pin_required: false });
  });

  test("a pending sign-up, an error notice, and nothing", async () => {
    let run = await land(`${BASE}#pending_signup_token=p1&email=a%40b.test&state=s2`);
    assert.deepEqual(
      [run.result.kind, run.result.pending_token, run.result.email, run.result.state],
      ["pending", "p1", "a@b.test", "s2"]
    );
    run = await land(`${BASE}?auth_error=%20account_banned%20&auth_error_detail=%3Cb%3EBanned%3C%2Fb%3E&keep=1`);
    assert.equal(run.result.auth_error, "account_banned");
    assert.equal(run.result.auth_error_detail, "<b>Banned</b>", "HTML stays text");
    assert.equal(run.result.kind, "");
    assert.equal(run.address, `${BASE}?keep=1`);
    run = await land(`${BASE}?x=1#access_token=`);
    assert.equal(run.result.kind, "");
    assert.equal(run.address, `${BASE}?x=1#access_token=`, "an address without a landing is left alone");
  });

  test("hostile values come back as text", async () => {
    for (const value of HOSTILE) {
      const encoded = encodeURIComponent(value);
      const { result } = await land(`${BASE}#access_token=${encoded}&state=${encoded}`);
      assert.equal(result.session.access_token, value);
      assert.equal(result.state, value);
    }
  });
});
