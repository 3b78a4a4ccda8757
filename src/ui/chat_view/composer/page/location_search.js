// The location share's two searches, run at once: the device position
// (a native location bridge when the page has one, else the web engine's
// geolocation) and the network's approximate position from the five
// IP-location services, asked one at a time. Sends one object: the device
// answer ({status: "ok", lat, lng}, or a status: "denied", "unavailable",
// "gps_disabled", "error"), with approxLat and approxLng added when a
// service gave a finite pair. The native side puts
// `const hosts = ["<host>", ...];` and the services' answer readers (`paths`,
// `pairOf`) before this text.
async function devicePosition() {
  try {
    if (window.AppLocation && typeof window.AppLocation.requestCurrent === "function") {
      return await window.AppLocation.requestCurrent();
    }
    if (!navigator.geolocation) return { status: "gps_disabled" };
    return await new Promise((resolve) => {
      navigator.geolocation.getCurrentPosition(
        (p) => resolve({ status: "ok", lat: p.coords.latitude, lng: p.coords.longitude }),
        (e) => resolve({ status: e && e.code === 1 ? "denied" : "unavailable" }),
        { timeout: 10000, enableHighAccuracy: true, maximumAge: 0 },
      );
    });
  } catch (_) {
    return { status: "error" };
  }
}

async function networkPosition() {
  for (let i = 0; i < paths.length && i < hosts.length; i++) {
    const ctrl = new AbortController();
    const timer = setTimeout(() => ctrl.abort(), 6000);
    try {
      const response = await fetch("https://" + hosts[i] + paths[i], { signal: ctrl.signal });
      clearTimeout(timer);
      if (!response.ok) continue;
      const pair = pairOf(i, await response.json());
      if (pair) return pair;
    } catch (_) {
      clearTimeout(timer);
    }
  }
  return null;
}

const [device, approx] = await Promise.all([devicePosition(), networkPosition()]);
const result = device && typeof device === "object" ? Object.assign({}, device) : { status: "error" };
if (approx) {
  result.approxLat = approx[0];
  result.approxLng = approx[1];
}
veltra.send(result);
