// Sends the two-letter country ("SG") of the network, or "" when the
// service answers an error, takes longer than 6 s or answers no JSON. The
// native side puts `const endpoint = "<url>";` before this text.
try {
  const ctrl = new AbortController();
  const timer = setTimeout(() => ctrl.abort(), 6000);
  const response = await fetch(endpoint, { signal: ctrl.signal });
  clearTimeout(timer);
  if (!response.ok) {
    veltra.send("");
  } else {
    const body = await response.json();
    const country = body && body.country != null ? body.country : "";
    veltra.send(String(country));
  }
} catch (_) {
  veltra.send("");
}
