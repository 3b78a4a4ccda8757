// Asks the accounts service to mail a sign-in link and returns
// {ok, message, magic_pin?, attempt_id?}. The native side puts
// `const startUrl = "..."; const email = "..."; const returnTo = "...";`
// before this text.
const COULD_NOT_SEND = "Could not send sign-in link.";
// No answer at all (no connection, the service down) says so in our words,
// never in the web engine's ("Load failed").
const NO_CONNECTION = "Couldn't reach Tavik. Please check your connection and try again.";
try {
  let response;
  try {
    response = await fetch(startUrl, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email, client_app: "chat", return_to: returnTo }),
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
  const attemptId = typeof body.attempt_id === "string" ? body.attempt_id : "";
  if (!response.ok || !attemptId) {
    return { ok: false, message: (typeof body.error === "string" && body.error) || COULD_NOT_SEND };
  }
  return {
    ok: true,
    message: "Sign-in link sent. Check your email and open it to continue.",
    magic_pin: typeof body.pin === "string" ? body.pin : "",
    attempt_id: attemptId,
  };
} catch (_) {
  return { ok: false, message: COULD_NOT_SEND };
}
