// The clip player's page side: paints the frames of the clip the host plays
// under `clipName` on the canvas, in a loop for as long as the canvas exists.
// Frame i is "appmedia://clip/" + clipName + "/" + i: width × height × 4 RGBA
// bytes, decoded by the host when it is asked for; an answer of 204 means the
// clip has no frame i, and the loop starts over at frame 0. The next frame is
// asked for while the current one shows; no frame is kept after it painted,
// so a clip holds two frames of the web process however long it is. A frame
// of another size is skipped. Sends "stopped" when the canvas goes, a frame
// cannot be read or the clip gives no frame. Defines
// playAv1Clip(veltra, canvasId, clipName, width, height, fpsNum, fpsDen); the
// native side calls it.

// The pause between two frames in milliseconds: fpsDen / fpsNum seconds, an
// eighth of a second when fpsNum is 0, never under 1/30 s.
function av1ClipFrameDelayMs(fpsNum, fpsDen) {
  let delaySec = fpsNum > 0 ? fpsDen / Math.max(fpsNum, 1) : 1 / 8;
  if (delaySec < 1 / 30) delaySec = 1 / 30;
  return delaySec * 1000;
}

// Frame `index`'s bytes, or null when the clip has no such frame. The host
// serves its clips to the window's own page only.
async function readAv1ClipFrame(clipName, index) {
  const answer = await fetch("appmedia://clip/" + clipName + "/" + index, {
    headers: { "veltra-token": window.ipc?.token ?? "" },
  });
  if (answer.status === 204) return null;
  if (!answer.ok) throw new Error("appmedia " + answer.status);
  return answer.arrayBuffer();
}

async function playAv1Clip(veltra, canvasId, clipName, width, height, fpsNum, fpsDen) {
  const stop = () => {
    try {
      veltra.send("stopped");
    } catch (_) {}
  };
  if (!(width > 0 && height > 0)) {
    stop();
    return;
  }
  const delayMs = av1ClipFrameDelayMs(fpsNum, fpsDen);
  const frameBytes = width * height * 4;
  // The frame asked for next, and its index.
  let index = 0;
  let coming = readAv1ClipFrame(clipName, index);
  const paint = async () => {
    let bytes;
    try {
      bytes = await coming;
      if (bytes === null && index > 0) {
        // Past the last frame: the loop starts over.
        index = 0;
        bytes = await readAv1ClipFrame(clipName, index);
      }
    } catch (_) {
      stop();
      return;
    }
    if (bytes === null) {
      stop();
      return;
    }
    index += 1;
    coming = readAv1ClipFrame(clipName, index);
    // An answer not awaited yet must not count as unhandled if the loop ends.
    coming.catch(() => {});
    const canvas = document.getElementById(canvasId);
    if (!canvas) {
      stop();
      return;
    }
    // Kept in memory, not on the GPU, as the call tiles are: an accelerated
    // canvas redrawn at a clip's frame rate hands its buffer to the engine's
    // compositor thread each frame (docs/features/calls.md).
    const context = canvas.getContext("2d", { willReadFrequently: true });
    if (!context) {
      stop();
      return;
    }
    if (bytes.byteLength === frameBytes) {
      try {
        context.putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
      } catch (_) {
        // The next frame tries again.
      }
    }
    setTimeout(paint, delayMs);
  };
  await paint();
}
