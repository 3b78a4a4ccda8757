// The Location page's detection: the web engine's geolocation first, then,
// when it gave nothing, the five IP-location services one at a time, each
// aborted after 6 s; the first finite pair wins. A place name is then asked
// of the reverse geocoder (6 s), and any failure there leaves it empty.
// Sends one JSON text: {"ok":false}, or {via, lat, lng, label: "", place}.
// The native side puts `const hosts = ["<host>", ...];`, the services'
// answer readers (`paths`, `pairOf`) and `const reverseGeocodeUrl = "<url>";`
// before this text.
async function fetchJson(url) {
  const ctrl = new AbortController();
  const timer = setTimeout(() => ctrl.abort(), 6000);
  try {
    const response = await fetch(url, { signal: ctrl.signal });
    if (!response.ok) return null;
    return await response.json();
  } catch (_) {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

async function gpsPosition() {
  try {
    if (!navigator.geolocation) return null;
    return await new Promise((resolve) => {
      navigator.geolocation.getCurrentPosition(
        (p) => resolve([p.coords.latitude, p.coords.longitude]),
        () => resolve(null),
        { timeout: 10000, enableHighAccuracy: false, maximumAge: 60000 },
      );
    });
  } catch (_) {
    return null;
  }
}

async function networkPosition() {
  for (let i = 0; i < paths.length && i < hosts.length; i++) {
    const pair = pairOf(i, await fetchJson("https://" + hosts[i] + paths[i]));
    if (pair) return pair;
  }
  return null;
}

async function placeOf(lat, lng) {
  try {
    const body = await fetchJson(reverseGeocodeUrl + "?latitude=" + lat + "&longitude=" + lng +
      "&localityLanguage=en");
    if (!body || typeof body !== "object") return "";
    const text = (v) => (typeof v === "string" && v.trim() !== "" ? v.trim() : "");
    const local = text(body.locality) || text(body.city);
    return [local, text(body.principalSubdivision), text(body.countryName)]
      .filter((part) => part !== "")
      .join(", ");
  } catch (_) {
    return "";
  }
}

let via = "gps";
let pair = await gpsPosition();
if (!pair || !Number.isFinite(pair[0]) || !Number.isFinite(pair[1])) {
  via = "ip";
  pair = await networkPosition();
}
if (!pair) {
  veltra.send(JSON.stringify({ ok: false }));
} else {
  const [lat, lng] = pair;
  const place = await placeOf(lat, lng);
  veltra.send(JSON.stringify({ via, lat, lng, label: "", place }));
}
