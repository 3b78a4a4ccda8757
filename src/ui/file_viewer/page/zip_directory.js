// A ZIP file's central directory, read from the end-of-central-directory
// record found in the last 65,558 bytes. Sizes come from this directory
// only, never from the local headers. Encrypted entries, and entries whose
// compressed size or local offset is 0xffffffff, are left out; the first of
// two entries with one name wins. Put in front of the scripts that read ZIP
// files.
const EOCD_SPAN = 65558;

// {u8, dv, entries: Map(name -> {method, csize, usize, offset})}, or null
// when there is no end record.
function readZipDirectory(u8) {
  const dv = new DataView(u8.buffer, u8.byteOffset, u8.byteLength);
  const len = u8.length;
  let eocd = -1;
  for (let p = len - 22; p >= Math.max(0, len - EOCD_SPAN); p--) {
    if (dv.getUint32(p, true) === 0x06054b50) {
      eocd = p;
      break;
    }
  }
  if (eocd < 0) return null;
  const count = dv.getUint16(eocd + 10, true);
  let p = dv.getUint32(eocd + 16, true);
  const names = new TextDecoder();
  const entries = new Map();
  for (let i = 0; i < count; i++) {
    if (p + 46 > len || dv.getUint32(p, true) !== 0x02014b50) break;
    const flags = dv.getUint16(p + 8, true);
    const method = dv.getUint16(p + 10, true);
    const csize = dv.getUint32(p + 20, true);
    const usize = dv.getUint32(p + 24, true);
    const nameLen = dv.getUint16(p + 28, true);
    const extraLen = dv.getUint16(p + 30, true);
    const commentLen = dv.getUint16(p + 32, true);
    const offset = dv.getUint32(p + 42, true);
    const name = names.decode(u8.subarray(p + 46, Math.min(len, p + 46 + nameLen)));
    if (!(flags & 1) && csize !== 0xffffffff && offset !== 0xffffffff && !entries.has(name)) {
      entries.set(name, { method, csize, usize, offset });
    }
    p += 46 + nameLen + extraLen + commentLen;
  }
  return { u8, dv, entries };
}
