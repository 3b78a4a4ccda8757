// The sign-up completion script with its four constants put in front, as the
// native side does, run as the page runs it; fetch is played here.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const body = readFileSync(path.join(here, "../page/finalize_signup.js"), "utf8");
const URL_ = "https://accounts.test/auth/finalize-signup";
const AsyncFunction = (async () => {}).constructor;

async function finalize(respond, token = "tok\"en", phone = "+6581234567", handle = "starry-green-newt") {
  const requests = [];
  const fetch = async (url, init) => {
    requests.push({ url, init });
    return respond(url, init);
  };
  const source =
    `const signupUrl = ${JSON.stringify(URL_)};\nconst pendingToken = ${JSON.stringify(token)};\n` +
    `const phone = ${JSON.stringify(phone)};\nconst handleSuggestion = ${JSON.stringify(handle)};\n` +
    body;
  const result = await new AsyncFunction("veltra", "fetch", source)({}, fetch);
  return { result, requests };
}

const answer = (status, value) => async () => ({
  ok: status >= 200 && status < 300,
  status,
  json: async () => (typeof value === "string" ? JSON.parse(value) : value),
});
const session = { tavikaccountid: "tavikaccountid9", email: "new@tavik.test", access_token: "a", refresh_token: "r" };

describe("finalize sign-up script", () => {
  test("posts the token, phone and handle as JSON", async () => {
    const { requests } = await finalize(answer(200, { session }));
    assert.equal(requests.length, 1);
    assert.equal(requests[0].url, URL_);
    assert.equal(requests[0].init.method, "POST");
    assert.equal(requests[0].init.headers["Content-Type"], "application/json");
    assert.deepEqual(JSON.parse(requests[0].init.body), {
      pending_signup_token: "tok\"en",
      phone: "+6581234567",
      handle_suggestion: "starry-green-newt",
    });
  });

  test("a complete session is a success, with the status word when there is one", async () => {
    assert.deepEqual((await finalize(answer(200, { session }))).result, {
      ok: true, message: "Signup complete.", session, status: "",
    });
    assert.equal((await finalize(answer(201, { session, status: "created" }))).result.status, "created");
  });

  test("refusals: the trimmed message, else the error word, else the fixed text", async () => {
    const cases = [
      [410, { status: "pending_expired", error: "pending_expired" }, "pending_expired", "pending_expired"],
      [403, { error: "account_banned", message: "  Account x is banned until 2027-01-01.  " }, "",
        "Account x is banned until 2027-01-01."],
      [400, { error: "invalid_phone" }, "", "invalid_phone"],
      [400, { message: "   ", error: "" }, "", "Could not complete signup, please retry."],
      [502, "<html>bad gateway</html>", "", "Could not complete signup, please retry."],
      [400, [1, 2], "", "Could not complete signup, please retry."],
      [200, { status: 7, message: 5 }, "", "Could not complete signup, please retry."],
    ];
    for (const [status, value, word, message] of cases) {
      const { result } = await finalize(answer(status, value));
      assert.deepEqual(result, { ok: false, message, session: null, status: word }, JSON.stringify(value));
    }
  });

  test("a session without an access token or an e-mail is a refusal, even with 200", async () => {
    for (const partial of [{ ...session, access_token: "" }, { ...session, email: undefined }, "s", [session]]) {
      const { result } = await finalize(answer(200, { session: partial, message: "half" }));
      assert.deepEqual(result, { ok: false, message: "half", session: null, status: "" });
    }
  });

  test("a failed fetch reports its message, else the fixed text", async () => {
    const thrown = await finalize(async () => {
      throw new TypeError("Load failed");
    });
    assert.deepEqual(thrown.result, { ok: false, message: "Load failed", session: null, status: "" });
    const bare = await finalize(async () => {
      throw {};
    });
    assert.equal(bare.result.message, "Could not reach signup service.");
  });
});
