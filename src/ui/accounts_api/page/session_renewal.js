// Renews the access token at the accounts service when it expires within
// `marginSecs` (or its expiry is unknown), and returns
// {ok, reason, expires_at?, refused_body?, merged?}. The native side puts
// `const sessionText = "..."; const marginSecs = 600; const sessionUrl = "...";
// const fetchLimitMs = 30000;` before this text (the session as its JSON text,
// "" when there is none) and decides what to store from the result. A request
// that has not answered, body included, within fetchLimitMs is aborted.
const abort = new AbortController();
let timer = null;
try {
  const session = sessionText ? JSON.parse(sessionText) : null;
  if (!session) return { ok: false, reason: "no_session" };
  const now = Math.floor(Date.now() / 1000);
  const exp = typeof session.expires_at === "number" ? session.expires_at : 0;
  if (exp !== 0 && exp > now + marginSecs) return { ok: true, reason: "still_fresh", expires_at: exp };
  if (!session.refresh_token) return { ok: false, reason: "no_refresh_token" };

  timer = setTimeout(() => abort.abort(), fetchLimitMs);
  const response = await fetch(sessionUrl, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ refresh_token: session.refresh_token }),
    signal: abort.signal,
  });
  if (!response.ok) {
    let refused = {};
    try {
      refused = await response.json();
    } catch (_) {
      refused = {};
    }
    return { ok: false, reason: "http_" + response.status, refused_body: refused };
  }
  let answer = null;
  try {
    answer = await response.json();
  } catch (_) {
    answer = null;
  }
  if (!answer || !answer.access_token) return { ok: false, reason: "no_token_in_resp" };

  const merged = Object.assign({}, session);
  merged.access_token = answer.access_token;
  merged.refresh_token = answer.refresh_token || session.refresh_token;
  if (answer.expires_at !== undefined && answer.expires_at !== null) {
    merged.expires_at = answer.expires_at;
  } else {
    delete merged.expires_at;
  }
  merged.tavikaccountid = answer.tavikaccountid || session.tavikaccountid;
  merged.email = answer.email || session.email;
  return { ok: true, reason: "refreshed", merged };
} catch (e) {
  return { ok: false, reason: (e && e.message) || "exception" };
} finally {
  if (timer !== null) clearTimeout(timer);
}
