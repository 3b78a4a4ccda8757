// The clip player's page side: fetches the clip blob ("appmedia://blob/" and
// its name: a 20-byte little-endian header of frame count, width, height,
// fps numerator and denominator, then the RGBA frames) and paints its frames
// on the canvas in a loop for as long as the canvas exists. Sends "stopped"
// when the canvas goes, the blob cannot be read or holds no frame. Defines
// playAv1Clip(veltra, canvasId, blobName); the native side calls it.

// The pause between two frames in milliseconds: fpsDen / fpsNum seconds, an
// eighth of a second when fpsNum is 0, never under 1/30 s.
function av1ClipFrameDelayMs(fpsNum, fpsDen) {
  let delaySec = fpsNum > 0 ? fpsDen / Math.max(fpsNum, 1) : 1 / 8;
  if (delaySec < 1 / 30) delaySec = 1 / 30;
  return delaySec * 1000;
}

async function playAv1Clip(veltra, canvasId, blobName) {
  const stop = () => {
    try {
      veltra.send("stopped");
    } catch (_) {}
  };
  let buffer;
  try {
    // The host serves its blobs to the window's own page only.
    const answer = await fetch("appmedia://blob/" + blobName, {
      headers: { "veltra-token": window.ipc?.token ?? "" },
    });
    if (!answer.ok) throw new Error("appmedia " + answer.status);
    buffer = await answer.arrayBuffer();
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
  const headerSize = 20;
  const frameBytes = width * height * 4;
  if (frameCount === 0 || frameBytes === 0) {
    stop();
    return;
  }
  const delayMs = av1ClipFrameDelayMs(fpsNum, fpsDen);
  let i = 0;
  const paint = () => {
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
    const offset = headerSize + (i % frameCount) * frameBytes;
    if (offset + frameBytes <= buffer.byteLength) {
      try {
        const pixels = new Uint8ClampedArray(buffer, offset, frameBytes);
        context.putImageData(new ImageData(pixels, width, height), 0, 0);
      } catch (_) {
        // The next frame tries again.
      }
    }
    i += 1;
    setTimeout(paint, delayMs);
  };
  paint();
}
