// Exchanges a reviewer account and its 9-digit PIN for a session and returns
// {ok, message, session?, error?, appeal_token?}. The native side puts
// `const reviewUrl = "..."; const pin = "..."; const account = "...";` before
// this text.
const COULD_NOT_VERIFY = "Could not verify PIN.";
// No answer at all (no connection, the service down) says so in our words,
// never in the web engine's ("Load failed").
const NO_CONNECTION = "Couldn't reach Tavik. Please check your connection and try again.";
try {
  let response;
  try {
    response = await fetch(reviewUrl, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ pin, account, client_app: "chat" }),
    });
  } catch (_) {
    return { ok: false, message: NO_CONNECTION };
  }
  let body = {};
  try {
    body = await response.json();
  } catch (_) {
    body = {};
  }
  if (!body || typeof body !== "object" || Array.isArray(body)) body = {};
  const text = (value) => (typeof value === "string" ? value : "");
  const session = body.session && typeof body.session === "object" && !Array.isArray(body.session) ? body.session : null;
  if (!response.ok || !session || !text(session.email)) {
    return {
      ok: false,
      message: text(body.message).trim() || text(body.error) || COULD_NOT_VERIFY,
      error: text(body.error),
      appeal_token: text(body.appeal_token),
    };
  }
  return { ok: true, message: "Signed in.", session };
} catch (_) {
  return { ok: false, message: COULD_NOT_VERIFY };
}
