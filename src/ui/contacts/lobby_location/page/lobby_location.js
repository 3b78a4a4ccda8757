// Sends the network's approximate position as the JSON text of
// {lat, lng, label, set_at_ms, method, place}, or "" when no service gave
// one. The three services are asked in turn, each aborted after 4 s; a
// service that fails, answers no JSON or gives no numeric latitude and
// longitude is skipped. The native side puts
// `const endpoints = ["<url1>", "<url2>", "<url3>"];` before this text.

// Each service names its members its own way; null means "no answer".
const readers = [
  (b) => ({ lat: b.latitude, lng: b.longitude, city: b.city, country: b.country_name }),
  (b) => (b.success === false ? null : { lat: b.latitude, lng: b.longitude, city: b.city, country: b.country }),
  (b) => ({ lat: b.latitude, lng: b.longitude, city: b.cityName, country: b.countryName }),
];

async function ask(endpoint, read) {
  const ctrl = new AbortController();
  const timer = setTimeout(() => ctrl.abort(), 4000);
  try {
    const response = await fetch(endpoint, { signal: ctrl.signal });
    if (!response.ok) return null;
    const body = await response.json();
    if (!body || typeof body !== "object") return null;
    const found = read(body);
    if (!found || !Number.isFinite(found.lat) || !Number.isFinite(found.lng)) return null;
    return found;
  } catch (_) {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

let answer = "";
for (let i = 0; i < readers.length && i < endpoints.length; i++) {
  const found = await ask(endpoints[i], readers[i]);
  if (!found) continue;
  const place = [found.city, found.country]
    .filter((part) => typeof part === "string" && part.trim() !== "")
    .join(", ");
  answer = JSON.stringify({
    lat: found.lat,
    lng: found.lng,
    label: `${found.lat.toFixed(5)}, ${found.lng.toFixed(5)}`,
    set_at_ms: Date.now(),
    method: "ip",
    place,
  });
  break;
}
veltra.send(answer);
