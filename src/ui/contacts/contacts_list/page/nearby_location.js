// Locates the user for Nearby: a fresh GPS fix, else the two IP services in
// `endpoints` (set in front of this script). Sends one JSON text:
// {via: "gps" | "ip", lat, lng}, or {via: "denied"}.
const finite = (v) => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  return Number.isFinite(n) ? n : null;
};
const getJson = async (url) => {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), 6000);
  try {
    const response = await fetch(url, { signal: abort.signal, cache: 'no-store' });
    if (!response.ok) return null;
    return await response.json();
  } catch (e) {
    return null;
  } finally {
    clearTimeout(timer);
  }
};
const gps = () =>
  new Promise((resolve) => {
    if (!navigator.geolocation) return resolve({ via: 'unsupported' });
    try {
      navigator.geolocation.getCurrentPosition(
        (p) => resolve({ via: 'gps', lat: p.coords.latitude, lng: p.coords.longitude }),
        () => resolve({ via: 'denied' }),
        { timeout: 10000, maximumAge: 0 },
      );
    } catch (e) {
      resolve({ via: 'denied' });
    }
  });
const byIp = async () => {
  const first = endpoints[0] ? await getJson(endpoints[0]) : null;
  if (first && typeof first.loc === 'string') {
    const parts = first.loc.split(',');
    if (parts.length === 2) {
      const lat = finite(parts[0]);
      const lng = finite(parts[1]);
      if (lat !== null && lng !== null) return { via: 'ip', lat, lng };
    }
  }
  const second = endpoints[1] ? await getJson(endpoints[1]) : null;
  if (second) {
    const lat = finite(second.latitude);
    const lng = finite(second.longitude);
    if (lat !== null && lng !== null) return { via: 'ip', lat, lng };
  }
  return { via: 'ip-failed' };
};
let answer = { via: 'denied' };
try {
  const fix = await gps();
  if (fix.via === 'gps') {
    answer = fix;
  } else {
    const ip = await byIp();
    if (ip.via === 'ip') answer = ip;
  }
} catch (e) {
  answer = { via: 'denied' };
}
veltra.send(JSON.stringify(answer));
