// Sends the calling code ("+65") of the network's country, or "" when the
// service fails, takes longer than 6 s or answers no JSON. The native side
// puts `const endpoint = "<url>";` before this text.
try {
  const ctrl = new AbortController();
  const timer = setTimeout(() => ctrl.abort(), 6000);
  const response = await fetch(endpoint, { signal: ctrl.signal });
  clearTimeout(timer);
  const body = await response.json();
  const cc = body && body.country_calling_code != null ? body.country_calling_code : "";
  veltra.send(String(cc));
} catch (_) {
  veltra.send("");
}
