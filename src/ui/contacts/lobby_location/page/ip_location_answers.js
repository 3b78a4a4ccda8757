// The five IP-location services' answers, read alike by every script that
// asks them (the location share, the Location page). The native side puts
// `const hosts = ["<host>", ...];` before this text and the asking script
// after it.
const paths = ["/", "/api/json", "/json/", "/json", "/json/"];

// A number, or a text that reads as one; else null.
function coordinate(value) {
  if (typeof value === "number") return Number.isFinite(value) ? value : null;
  if (typeof value !== "string" || value.trim() === "") return null;
  const n = Number(value.trim());
  return Number.isFinite(n) ? n : null;
}

// The pair a service's answer carries, or null.
function pairOf(index, body) {
  if (!body || typeof body !== "object") return null;
  let lat;
  let lng;
  if (index === 3) {
    if (typeof body.loc !== "string") return null;
    const parts = body.loc.split(",");
    if (parts.length !== 2) return null;
    [lat, lng] = parts;
  } else {
    if (index === 0 && body.success === false) return null;
    lat = body.latitude;
    lng = body.longitude;
  }
  lat = coordinate(lat);
  lng = coordinate(lng);
  return lat === null || lng === null ? null : [lat, lng];
}
