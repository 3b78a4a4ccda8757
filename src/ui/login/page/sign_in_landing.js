// Reads a sign-in landing left in the page's own address and returns
// {kind, pending_token, email, session, state, auth_error, auth_error_detail}.
// A refusal notice (auth_error in the query) and a landing (the fragment)
// are taken out of the address, so a reload does not land them again.
const result = {
  kind: "",
  pending_token: "",
  email: "",
  session: null,
  state: "",
  auth_error: "",
  auth_error_detail: "",
};
try {
  const fragment = new URLSearchParams(location.hash.replace(/^#/, ""));
  const query = new URLSearchParams(location.search);
  const pathAndQuery = () => {
    const rest = query.toString();
    return location.pathname + (rest ? "?" + rest : "");
  };

  result.auth_error = (query.get("auth_error") || "").trim();
  result.auth_error_detail = (query.get("auth_error_detail") || "").trim();
  if (result.auth_error) {
    query.delete("auth_error");
    query.delete("auth_error_detail");
    history.replaceState(null, "", pathAndQuery());
  }

  if (fragment.has("pending_signup_token")) {
    result.kind = "pending";
    result.pending_token = fragment.get("pending_signup_token") || "";
    result.email = fragment.get("email") || "";
  } else if (fragment.get("access_token")) {
    const expiresIn = fragment.get("expires_in") || "";
    const seconds = /^[0-9]{1,12}$/.test(expiresIn) ? Number(expiresIn) : 0;
    result.kind = "session";
    result.session = {
      access_token: fragment.get("access_token"),
      refresh_token: fragment.get("refresh_token") || "",
      email: fragment.get("email") || "",
      expires_at: seconds > 0 ? Math.floor(Date.now() / 1000) + seconds : null,
      pin_required: fragment.get("pin_required") === "1",
    };
  }
  if (result.kind) {
    result.state = fragment.get("state") || "";
    history.replaceState(null, "", pathAndQuery());
  }
  return result;
} catch (_) {
  return {
    kind: "",
    pending_token: "",
    email: "",
    session: null,
    state: "",
    auth_error: "",
    auth_error_detail: "",
  };
}
