// Redeems a pending sign-up at the accounts service and returns
// {ok, message, session, status}. The native side puts
// `const signupUrl = "..."; const pendingToken = "..."; const phone = "...";
// const handleSuggestion = "...";` before this text and decides what to
// store from the result.
const REFUSED = "Could not complete signup, please retry.";
const UNREACHABLE = "Could not reach signup service.";
try {
  const response = await fetch(signupUrl, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ pending_signup_token: pendingToken, phone, handle_suggestion: handleSuggestion }),
  });
  let body = {};
  try {
    body = await response.json();
  } catch (_) {
    body = {};
  }
  if (!body || typeof body !== "object" || Array.isArray(body)) body = {};
  const text = (value) => (typeof value === "string" ? value : "");
  const status = text(body.status);
  const session = body.session && typeof body.session === "object" && !Array.isArray(body.session) ? body.session : null;
  if (!response.ok || !session || !text(session.access_token) || !text(session.email)) {
    return { ok: false, message: text(body.message).trim() || text(body.error) || REFUSED, session: null, status };
  }
  return { ok: true, message: "Signup complete.", session, status };
} catch (e) {
  return { ok: false, message: (e && typeof e.message === "string" && e.message) || UNREACHABLE, session: null, status: "" };
}
