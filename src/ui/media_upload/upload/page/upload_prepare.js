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
// holds the Blob, never the whole of its bytes: a picked file stays on disk,
// is hashed by the host a slice at a time and is sent by the engine straight
// from its file.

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

// Objects up to this size go to the engine's digest whole. A larger one is
// hashed by the host as the page sends it a slice of this size at a time
// ("appmedia://upload-hash/", desktop_host/upload_hash_route.h), so no hash
// runs in script. The engine cannot send a Blob to our schemes, so each
// slice is read into a buffer: two are held at most (the one sent and the
// one read meanwhile). Slices of 2 MiB keep the web process within about
// 20 MiB of its size while it hashes 200 MB; slices of 8 MiB let it grow by
// about 80 MiB, in no less time.
const HASH_SLICE_BYTES = 2 * 1024 * 1024;
const UPLOAD_HASH_BASE = "appmedia://upload-hash/";

// Frees a buffer's bytes at once: the engine's collector leaves buffers
// read in a loop to pile up (the whole object, 200 MB for a 200 MB file)
// before it takes them.
function giveBack(buffer) {
  try {
    if (typeof buffer.transfer === "function") buffer.transfer(0);
  } catch (_) {}
}

// The SHA-256 of a Blob as hex; `hashId` names the host's hash of a large
// one (the preparation's slot token).
async function computeContentHash(blob, hashId, sliceBytes = HASH_SLICE_BYTES) {
  const size = blob.size;
  if (size <= sliceBytes) {
    const digest = await crypto.subtle.digest("SHA-256", await blob.arrayBuffer());
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
  }
  const headers = { "veltra-token": window.ipc?.token ?? "" };
  const ask = async (query, init) => {
    const response = await fetch(UPLOAD_HASH_BASE + encodeURIComponent(hashId) + query, { ...init, headers });
    if (!response.ok) throw new Error("upload_hash_failed_" + response.status);
    return response;
  };
  const read = (start) => blob.slice(start, Math.min(start + sliceBytes, size)).arrayBuffer();
  let next = read(0);
  try {
    for (let start = 0; start < size; start += sliceBytes) {
      const bytes = await next;
      next = start + sliceBytes < size ? read(start + sliceBytes) : null;
      if (bytes.byteLength !== Math.min(sliceBytes, size - start)) throw new Error("upload_read_short");
      await ask("?at=" + start, { method: "PUT", body: bytes });
      giveBack(bytes);
    }
  } catch (error) {
    if (next) next.catch(() => {});
    throw error;
  }
  // The host answers the digest only when it got every byte.
  const hex = await (await ask("?size=" + size, { method: "GET" })).text();
  if (!/^[0-9a-f]{64}$/.test(hex)) throw new Error("upload_hash_failed");
  return hex;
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
  const content_hash = await computeContentHash(compressed, slotToken);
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
