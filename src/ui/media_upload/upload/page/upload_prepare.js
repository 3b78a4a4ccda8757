// The preparation of one object for upload: read it from its source, check
// it against the cap, compress it where the rules say so, hash it, park it
// in a slot of its own and answer with its description. The native side
// puts two constants in front of this text, `__appMediaToken` (the access
// token, "" when there is none) and `__appMediaApiBase` ("https://" + the
// media host), and reads the one answer: the JSON description
// {content_hash, mime, byte_size, kind}, "" for an empty data URL, or
// "ERR:" and why. Texts beginning "progress" may come before it while a
// video is re-encoded; they only say that the page is still at work.
//
// The slots are `window.__app_upload_slots`, a Map from the token the native
// side gave a preparation to its Blob, so uploads that run at once (a chat's
// and a ticket's, two picks in a row) never take each other's bytes. A slot
// holds the Blob, never its bytes: a picked file stays on disk, is hashed a
// chunk at a time and is sent by the engine straight from its file.

const MEDIA_MAX_BYTES = 500 * 1000 * 1000;
const VIDEO_TARGET = MEDIA_MAX_BYTES;
const FILE_CAP = MEDIA_MAX_BYTES;
const VIDEO_BITRATE_FLOOR = 150000;
const AUDIO_RESERVE = 96000;
const VIDEO_BUDGET_SHARE = 0.85;
const VIDEO_DEFAULT_SECONDS = 30;
const RECORDER_TIMESLICE_MS = 250;
const PROGRESS_EVERY_MS = 10000;

function prepareErrorText(error) {
  if (error && typeof error.message === "string" && error.message !== "") return error.message;
  return String(error);
}

// Tells the native side the page is still at work (each one restarts its wait).
function reportPreparationProgress() {
  try {
    veltra.send("progress");
  } catch (_) {}
}

// "image", "video" or "file" for a type the service takes; null otherwise.
function pickKindFromMime(mime) {
  if (!mime) return null;
  if (mime.startsWith("image/")) return "image";
  if (mime.startsWith("video/")) return "video";
  if (mime.startsWith("audio/") || mime.startsWith("application/")) return "file";
  if (mime === "text/plain" || mime === "text/csv") return "file";
  return null;
}

// The bytes read at a time while hashing; two chunks are held at most (the
// one hashed and the one read meanwhile).
const HASH_CHUNK_BYTES = 4 * 1024 * 1024;

const SHA256_K = new Int32Array([
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
  0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
  0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
  0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
  0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
  0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
  0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
  0xc67178f2,
]);

// SHA-256 fed a chunk at a time: the engine's digest takes only a whole
// buffer, which for a large file would hold all of it in the page.
class StreamingSha256 {
  constructor() {
    this.state = new Int32Array([
      0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
    ]);
    this.schedule = new Int32Array(64);
    this.tail = new Uint8Array(64);
    this.tailLength = 0;
    this.total = 0;
  }

  // `bytes` is a Uint8Array.
  update(bytes) {
    const n = bytes.length;
    let at = 0;
    this.total += n;
    if (this.tailLength > 0) {
      at = Math.min(64 - this.tailLength, n);
      this.tail.set(bytes.subarray(0, at), this.tailLength);
      this.tailLength += at;
      if (this.tailLength < 64) return;
      this.blocks(this.tail, 0, 64);
      this.tailLength = 0;
    }
    const whole = at + ((n - at) & ~63);
    if (whole > at) this.blocks(bytes, at, whole);
    if (whole < n) {
      this.tail.set(bytes.subarray(whole), 0);
      this.tailLength = n - whole;
    }
  }

  // The 64-byte blocks of `p` from `start` to `end`.
  blocks(p, start, end) {
    const w = this.schedule;
    const h = this.state;
    let h0 = h[0], h1 = h[1], h2 = h[2], h3 = h[3], h4 = h[4], h5 = h[5], h6 = h[6], h7 = h[7];
    for (let off = start; off < end; off += 64) {
      for (let i = 0, j = off; i < 16; i++, j += 4) {
        w[i] = (p[j] << 24) | (p[j + 1] << 16) | (p[j + 2] << 8) | p[j + 3];
      }
      for (let i = 16; i < 64; i++) {
        const x = w[i - 15];
        const y = w[i - 2];
        const s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
        const s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
        w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
      }
      let a = h0, b = h1, c = h2, d = h3, e = h4, f = h5, g = h6, k = h7;
      for (let i = 0; i < 64; i++) {
        const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
        const t1 = (k + S1 + ((e & f) ^ (~e & g)) + SHA256_K[i] + w[i]) | 0;
        const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
        const t2 = (S0 + ((a & b) ^ (a & c) ^ (b & c))) | 0;
        k = g;
        g = f;
        f = e;
        e = (d + t1) | 0;
        d = c;
        c = b;
        b = a;
        a = (t1 + t2) | 0;
      }
      h0 = (h0 + a) | 0;
      h1 = (h1 + b) | 0;
      h2 = (h2 + c) | 0;
      h3 = (h3 + d) | 0;
      h4 = (h4 + e) | 0;
      h5 = (h5 + f) | 0;
      h6 = (h6 + g) | 0;
      h7 = (h7 + k) | 0;
    }
    h[0] = h0;
    h[1] = h1;
    h[2] = h2;
    h[3] = h3;
    h[4] = h4;
    h[5] = h5;
    h[6] = h6;
    h[7] = h7;
  }

  // The digest as 64 lower-case hex digits; the hash takes no more input.
  hex() {
    const total = this.total;
    const pad = new Uint8Array((this.tailLength < 56 ? 64 : 128) - this.tailLength);
    pad[0] = 0x80;
    const bits = new DataView(pad.buffer, pad.length - 8);
    bits.setUint32(0, Math.floor(total / 0x20000000));
    bits.setUint32(4, (total * 8) >>> 0);
    this.update(pad);
    return Array.from(this.state, (word) => (word >>> 0).toString(16).padStart(8, "0")).join("");
  }
}

// The SHA-256 of a Blob as hex. A small one goes to the engine's digest
// whole; a larger one is read a chunk at a time, the next chunk read while
// the last is hashed.
async function computeContentHash(blob, chunkBytes = HASH_CHUNK_BYTES) {
  const size = blob.size;
  if (size <= chunkBytes) {
    const digest = await crypto.subtle.digest("SHA-256", await blob.arrayBuffer());
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
  }
  const hash = new StreamingSha256();
  const read = (start) => blob.slice(start, Math.min(start + chunkBytes, size)).arrayBuffer();
  let next = read(0);
  for (let start = 0; start < size; start += chunkBytes) {
    const chunk = await next;
    next = start + chunkBytes < size ? read(start + chunkBytes) : null;
    if (chunk.byteLength !== Math.min(chunkBytes, size - start)) throw new Error("upload_read_short");
    hash.update(new Uint8Array(chunk));
  }
  return hash.hex();
}

// The media service's photo normalisation: every photo comes back as WebP.
async function compressImageWhatsApp(blob, mime) {
  const response = await fetch(__appMediaApiBase + "/v1/media/normalize-photo", {
    method: "POST",
    headers: { Authorization: "Bearer " + __appMediaToken, "Content-Type": "application/octet-stream" },
    body: blob,
  });
  if (!response.ok) throw new Error("photo_normalize_http_" + response.status);
  const out = await response.blob();
  if (!out || String(out.type).toLowerCase() !== "image/webp") throw new Error("image_webp_encode_failed");
  return out;
}

async function compressBlobForUpload(blob, mimeHint, compress) {
  const mime = blob.type || mimeHint || "";
  const kind = pickKindFromMime(mime);
  if (!kind) throw new Error("unsupported_kind_" + mime);
  if (compress === false || kind === "file") {
    if (blob.size > FILE_CAP) {
      throw new Error("This upload is over 500 MB. Sent without compression -- only up to 500 MB is supported.");
    }
    return blob;
  }
  if (kind === "image") {
    const out = await compressImageWhatsApp(blob, mime);
    if (out.size > MEDIA_MAX_BYTES) throw new Error("This image is too large to send, even after compression.");
    return out;
  }
  if (blob.size <= MEDIA_MAX_BYTES) return blob;
  return compressVideoToTarget(blob, VIDEO_TARGET);
}

const VIDEO_OUTPUT_MIMES = [
  "video/mp4;codecs=avc1.42E01E,mp4a.40.2",
  "video/mp4;codecs=h264",
  "video/mp4",
  "video/webm;codecs=vp9,opus",
  "video/webm;codecs=vp8,opus",
  "video/webm;codecs=vp9",
  "video/webm;codecs=vp8",
  "video/webm",
];

// The recorder's first supported output type; null when the page cannot
// record a canvas at all (no MediaRecorder, or no canvas captureStream).
function pickVideoOutputMime() {
  if (typeof MediaRecorder === "undefined" || typeof MediaRecorder.isTypeSupported !== "function") return null;
  if (typeof HTMLCanvasElement === "undefined" || typeof HTMLCanvasElement.prototype.captureStream !== "function") {
    return null;
  }
  for (const mime of VIDEO_OUTPUT_MIMES) {
    try {
      if (MediaRecorder.isTypeSupported(mime)) return mime;
    } catch (_) {}
  }
  return null;
}

function probeVideoSeconds(blob) {
  return new Promise((resolve) => {
    let url = null;
    const video = document.createElement("video");
    const done = (seconds) => {
      if (url) URL.revokeObjectURL(url);
      resolve(seconds);
    };
    try {
      url = URL.createObjectURL(blob);
      video.muted = true;
      video.preload = "metadata";
      video.onloadedmetadata = () =>
        done(Number.isFinite(video.duration) && video.duration > 0 ? video.duration : VIDEO_DEFAULT_SECONDS);
      video.onerror = () => done(VIDEO_DEFAULT_SECONDS);
      video.src = url;
    } catch (_) {
      done(VIDEO_DEFAULT_SECONDS);
    }
  });
}

async function compressVideoToTarget(blob, targetBytes) {
  if (blob.size <= targetBytes) return blob;
  const outputMime = pickVideoOutputMime();
  if (!outputMime) throw new Error("media_recorder_unsupported");
  const duration = await probeVideoSeconds(blob);
  const budgetBits = targetBytes * 8 * VIDEO_BUDGET_SHARE;
  const maxFitSec = budgetBits / (VIDEO_BITRATE_FLOOR + AUDIO_RESERVE);
  if (duration > maxFitSec) {
    throw new Error(
      "media_too_large: this video is ~" + Math.round(duration / 60) + " min long — more than the ~" +
        Math.floor(maxFitSec / 60) + " min that can fit under 500 MB even at minimum quality",
    );
  }
  const videoBitsPerSecond = Math.max(VIDEO_BITRATE_FLOOR, Math.floor(budgetBits / duration - AUDIO_RESERVE));
  const passes = [[1080, 30], [720, 30], [540, 30], [480, 30], [360, 30], [360, 24], [270, 24]];
  let smallest = null;
  for (const [shortSide, fps] of passes) {
    let out;
    try {
      out = await recordVideoOnce(blob, outputMime, shortSide, fps, videoBitsPerSecond, true);
    } catch (_) {
      continue;
    }
    if (out.size <= targetBytes) return out;
    if (smallest === null || out.size < smallest.size) smallest = out;
  }
  if (smallest === null) throw new Error("video_compress_failed");
  throw new Error("media_too_large: still over 500 MB after every compression step (video_too_large_after_compress)");
}

// One real-time re-encoding pass through a canvas.
async function recordVideoOnce(srcBlob, outputMime, maxSide, fps, videoBitsPerSecond, capShortSide) {
  reportPreparationProgress();
  const url = URL.createObjectURL(srcBlob);
  const progress = setInterval(reportPreparationProgress, PROGRESS_EVERY_MS);
  try {
    const video = document.createElement("video");
    video.muted = true;
    video.playsInline = true;
    video.preload = "auto";
    await new Promise((resolve, reject) => {
      video.onloadedmetadata = resolve;
      video.onerror = () => reject(new Error("video_source_decode_failed"));
      video.src = url;
    });
    const srcW = video.videoWidth || 640;
    const srcH = video.videoHeight || 360;
    const basis = capShortSide ? Math.min(srcW, srcH) : Math.max(srcW, srcH);
    const scale = basis > maxSide ? maxSide / basis : 1;
    let outW = Math.max(2, Math.round(srcW * scale));
    let outH = Math.max(2, Math.round(srcH * scale));
    if (outW % 2 === 1) outW -= 1;
    if (outH % 2 === 1) outH -= 1;

    const canvas = document.createElement("canvas");
    canvas.width = outW;
    canvas.height = outH;
    const context = canvas.getContext("2d");
    const stream = canvas.captureStream(fps);
    let withAudio = false;
    try {
      const capture = video.captureStream || video.mozCaptureStream;
      if (typeof capture === "function") {
        for (const track of capture.call(video).getAudioTracks()) {
          stream.addTrack(track);
          withAudio = true;
        }
      }
    } catch (_) {}

    const options = { mimeType: outputMime, videoBitsPerSecond };
    if (withAudio) options.audioBitsPerSecond = AUDIO_RESERVE;
    let recorder;
    try {
      recorder = new MediaRecorder(stream, options);
    } catch (_) {
      recorder = new MediaRecorder(stream, { mimeType: outputMime });
    }
    const chunks = [];
    const stopped = new Promise((resolve, reject) => {
      recorder.ondataavailable = (event) => {
        if (event.data && event.data.size > 0) chunks.push(event.data);
      };
      recorder.onerror = (event) =>
        reject(new Error("media_recorder_error_" + ((event && event.error && event.error.name) || "unknown")));
      recorder.onstop = () => resolve(new Blob(chunks, { type: outputMime }));
    });
    recorder.start(RECORDER_TIMESLICE_MS);
    try {
      await video.play();
    } catch (_) {
      try {
        recorder.stop();
      } catch (_) {}
      throw new Error("video_autoplay_blocked");
    }
    await new Promise((resolve, reject) => {
      video.onerror = () => reject(new Error("video_playback_failed"));
      video.onended = resolve;
      const draw = () => {
        if (video.ended || video.paused) return;
        context.drawImage(video, 0, 0, outW, outH);
        requestAnimationFrame(draw);
      };
      requestAnimationFrame(draw);
    });
    if (recorder.state !== "inactive") {
      try {
        recorder.requestData();
      } catch (_) {}
      recorder.stop();
    }
    return await stopped;
  } finally {
    clearInterval(progress);
    URL.revokeObjectURL(url);
  }
}

// The tail: hashes the prepared Blob, parks it in the slot `slotToken` and
// returns the description.
async function parkPreparedUpload(compressed, slotToken) {
  const mime = compressed.type || "application/octet-stream";
  const kind = pickKindFromMime(mime);
  if (!kind) throw new Error("unsupported_kind_" + mime);
  const content_hash = await computeContentHash(compressed);
  if (!(window.__app_upload_slots instanceof Map)) window.__app_upload_slots = new Map();
  window.__app_upload_slots.set(slotToken, compressed);
  return JSON.stringify({ content_hash, mime, byte_size: compressed.size, kind });
}

// The staged file `id` from the attachment staging store; undefined when
// there is none.
async function getRawBlob(id) {
  const db = await attachRawDb();
  try {
    return await stagingTransaction(db, "raw", "readonly", "get", (store) => {
      const request = store.get(id);
      return () => request.result;
    });
  } finally {
    db.close();
  }
}

// A staged file, by {id, compress}. A file without a type is described as
// "application/octet-stream", as its staging record says.
async function prepareStagedUpload(request, slotToken) {
  let answer;
  try {
    const blob = await getRawBlob(request.id);
    if (!blob || typeof blob.slice !== "function" || typeof blob.arrayBuffer !== "function") {
      answer = "ERR:blob_missing";
    } else {
      const compressed = await compressBlobForUpload(blob, blob.type || "application/octet-stream", request.compress);
      answer = await parkPreparedUpload(compressed, slotToken);
    }
  } catch (error) {
    answer = "ERR:" + prepareErrorText(error);
  }
  veltra.send(answer);
  return answer;
}

// Bytes held as a data URL go as they are: no cap, no compression.
async function prepareDataUrlUpload(dataUrl, slotToken) {
  let answer;
  if (!dataUrl) {
    answer = "";
  } else {
    try {
      const compressed = await (await fetch(dataUrl)).blob();
      answer = await parkPreparedUpload(compressed, slotToken);
    } catch (error) {
      answer = "ERR:" + prepareErrorText(error);
    }
  }
  veltra.send(answer);
  return answer;
}
