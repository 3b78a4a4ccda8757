// The clip player's page side: reads the clip's header blob
// ("appmedia://blob/" and its name: 20 little-endian bytes of frame count,
// width, height, fps numerator and denominator) and paints the frames on the
// canvas in a loop for as long as the canvas exists. Frame i is a blob of its
// own (the name followed by i as 8 lower-case hexadecimal digits, width ×
// height × 4 RGBA bytes), read when it is first painted. The first frames,
// as many as fit in AV1_CLIP_KEPT_BYTES, are kept for the next rounds; the
// others are read again each round, so a long clip holds no more of the web
// process than a short one. A frame of another size is skipped. Sends "stopped" when the canvas
// goes, a blob cannot be read or the clip holds no frame. Defines
// playAv1Clip(veltra, canvasId, blobName); the native side calls it.

// The bytes of frames one player keeps in the page.
const AV1_CLIP_KEPT_BYTES = 32 * 1024 * 1024;

// The pause between two frames in milliseconds: fpsDen / fpsNum seconds, an
// eighth of a second when fpsNum is 0, never under 1/30 s.
function av1ClipFrameDelayMs(fpsNum, fpsDen) {
  let delaySec = fpsNum > 0 ? fpsDen / Math.max(fpsNum, 1) : 1 / 8;
  if (delaySec < 1 / 30) delaySec = 1 / 30;
  return delaySec * 1000;
}

function av1ClipFrameBlobName(blobName, index) {
  return blobName + index.toString(16).padStart(8, "0");
}

// The host serves its blobs to the window's own page only.
async function readAv1ClipBlob(name) {
  const answer = await fetch("appmedia://blob/" + name, {
    headers: { "veltra-token": window.ipc?.token ?? "" },
  });
  if (!answer.ok) throw new Error("appmedia " + answer.status);
  return answer.arrayBuffer();
}

async function playAv1Clip(veltra, canvasId, blobName) {
  const stop = () => {
    try {
      veltra.send("stopped");
    } catch (_) {}
  };
  let buffer;
  try {
    buffer = await readAv1ClipBlob(blobName);
  } catch (_) {
    stop();
    return;
  }
  if (buffer.byteLength < 20) {
    stop();
    return;
  }
  const header = new DataView(buffer);
  const frameCount = header.getUint32(0, true);
  const width = header.getUint32(4, true);
  const height = header.getUint32(8, true);
  const fpsNum = header.getUint32(12, true);
  const fpsDen = header.getUint32(16, true);
  if (frameCount === 0 || width * height === 0) {
    stop();
    return;
  }
  const delayMs = av1ClipFrameDelayMs(fpsNum, fpsDen);
  // Frame index to its ImageData, or null for a frame that cannot be shown;
  // only the frames under `kept`.
  const frames = new Map();
  const kept = Math.floor(AV1_CLIP_KEPT_BYTES / (width * height * 4));
  const frameAt = async (index) => {
    if (frames.has(index)) return frames.get(index);
    const bytes = await readAv1ClipBlob(av1ClipFrameBlobName(blobName, index));
    let image = null;
    try {
      image = new ImageData(new Uint8ClampedArray(bytes), width, height);
    } catch (_) {}
    if (index < kept) frames.set(index, image);
    return image;
  };
  let i = 0;
  const paint = async () => {
    let image;
    try {
      image = await frameAt(i % frameCount);
    } catch (_) {
      stop();
      return;
    }
    const canvas = document.getElementById(canvasId);
    if (!canvas) {
      stop();
      return;
    }
    const context = canvas.getContext("2d");
    if (!context) {
      stop();
      return;
    }
    if (image) {
      try {
        context.putImageData(image, 0, 0);
      } catch (_) {
        // The next frame tries again.
      }
    }
    i += 1;
    setTimeout(paint, delayMs);
  };
  await paint();
}
