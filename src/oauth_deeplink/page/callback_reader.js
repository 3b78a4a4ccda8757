// Reads a sign-in callback URL and sends one JSON text over the channel:
// {ok, message, session, kind, pending_token, pending_email, error, state,
// appeal_token}. A callback that carries only the two tokens is exchanged
// for a session at the accounts service. The native side puts
// `const callbackUrl = "..."; const sessionUrl = "..."; const supportEmail = "...";`
// before this text; the URL comes from outside and is only ever parsed.
let state = "";
let sent = false;
const send = (fields) => {
  if (sent) return;
  sent = true;
  const result = {
    ok: false,
    message: "",
    session: null,
    kind: "",
    pending_token: "",
    pending_email: "",
    error: "",
    state: "",
    appeal_token: "",
  };
  veltra.send(JSON.stringify(Object.assign(result, fields)));
};
const COULD_NOT_FINISH = "Could not finish sign in.";

// A packed session: base64url of its JSON; none when it does not decode.
const unpackSession = (packed) => {
  if (!packed) return null;
  try {
    let b64 = packed.replace(/-/g, "+").replace(/_/g, "/");
    while (b64.length % 4 !== 0) b64 += "=";
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const value = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
    return value && typeof value === "object" && !Array.isArray(value) ? value : null;
  } catch (_) {
    return null;
  }
};

try {
  const url = new URL(callbackUrl);
  const fragment = new URLSearchParams(url.hash.replace(/^#/, ""));
  const query = url.searchParams;
  const readParam = (key) => fragment.get(key) ?? query.get(key) ?? "";

  state = readParam("state");
  const error = readParam("error_description") || readParam("error") || readParam("auth_error");
  if (error) {
    const detail = readParam("auth_error_detail").trim();
    let message = detail;
    if (!message && error === "account_banned") {
      message = "Your account has been banned. Please contact " + supportEmail + " with your tavikaccountid to appeal.";
    }
    send({ ok: false, message: message || error, session: null, state });
  } else if (readParam("pending_signup_token")) {
    send({
      ok: true,
      kind: "pending",
      pending_token: readParam("pending_signup_token"),
      pending_email: readParam("email"),
      message: "",
      session: null,
      state,
    });
  } else {
    let session = unpackSession(readParam("tavik_session") || readParam("session"));
    const accessToken = readParam("access_token");
    const refreshToken = readParam("refresh_token");
    if (!session && accessToken && refreshToken) {
      const expiresText = readParam("expires_at");
      const expiresAt = expiresText !== "" && Number.isFinite(Number(expiresText)) ? Number(expiresText) : null;
      const response = await fetch(sessionUrl, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ access_token: accessToken, refresh_token: refreshToken, expires_at: expiresAt }),
      });
      if (response.ok) {
        // An answer that is not JSON carries no session.
        const body = await response.json().catch(() => null);
        if (body && typeof body === "object" && body.session && typeof body.session === "object") session = body.session;
      }
    }
    if (!session || typeof session.access_token !== "string" || session.access_token === "") {
      send({ ok: false, message: COULD_NOT_FINISH, session: null, state });
    } else {
      // The service's session says whether the login PIN is required; the
      // URL may add the requirement, never take it away.
      const serviceRequires = session.pin_required !== undefined && session.pin_required !== null && session.pin_required !== false;
      session.pin_required = serviceRequires || readParam("pin_required") === "1";
      send({ ok: true, message: "Signed in.", session, state });
    }
  }
} catch (e) {
  send({ ok: false, message: (e && e.message) || COULD_NOT_FINISH, session: null, state: "" });
}
