// Writes the queued frames (hs: hexadecimal texts, each a length prefix and
// its frame) into the realtime session, in order, each write awaited. Returns
// how many were written, so the native side queues the rest again: a missing
// writer or a failed write must not lose them.
const writer = window.__twW;
if (!writer) return 0;
let written = 0;
for (const h of hs) {
  const b = new Uint8Array(h.length / 2);
  for (let i = 0; i < b.length; i++) b[i] = parseInt(h.slice(i * 2, i * 2 + 2), 16);
  try {
    await writer.write(b);
  } catch (_) {
    break;
  }
  written++;
}
return written;
