// Draws the call's decoded video, which runs natively: for each bound
// element id, fetches "appmedia://call-frame/<id>?after=<seq>" (the host
// holds it until a newer frame, 204 after a while), decodes it and draws it
// with cover fit onto <canvas id="<id>-frame">. One fetch in flight per id.
// Binding waits up to 20 s for the canvas the first time; while the id stays
// bound, a canvas that reappears (the focus view re-creates tiles) is taken up
// again. Frames drawn per id are counted in window.__tcCallFrameCounts.
if (!window.__tcCallFrames) {
  const WAIT_FOR_CANVAS_MS = 20000;
  const bound = new Map(); // id -> {seq, fetching, gaveUp, timer}
  window.__tcCallFrameCounts = window.__tcCallFrameCounts || {};

  const canvasOf = (id) => {
    const el = document.getElementById(id + "-frame");
    return el && el.tagName === "CANVAS" ? el : null;
  };

  const draw = (canvas, bitmap) => {
    const w = canvas.clientWidth || canvas.width;
    const h = canvas.clientHeight || canvas.height;
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    const scale = Math.max(w / bitmap.width, h / bitmap.height);
    const dw = bitmap.width * scale;
    const dh = bitmap.height * scale;
    // A canvas that will be read often is kept in memory, not on the GPU: the
    // engine hands an accelerated canvas's buffer to its compositor thread,
    // and redrawn fifteen times a second, that now and then ended the web
    // process (docs/features/calls.md). The frame's first context sets it.
    const ctx = canvas.getContext("2d", { willReadFrequently: true });
    if (ctx) ctx.drawImage(bitmap, (w - dw) / 2, (h - dh) / 2, dw, dh);
  };

  const pump = async (id) => {
    const entry = bound.get(id);
    if (!entry || entry.fetching || !canvasOf(id)) return;
    entry.fetching = true;
    try {
      while (bound.get(id) === entry && canvasOf(id)) {
        let response;
        try {
          // The host answers only the page's own requests: they carry the window's token.
          response = await fetch("appmedia://call-frame/" + encodeURIComponent(id) + "?after=" + entry.seq, {
            headers: { "veltra-token": window.ipc?.token ?? "" },
          });
        } catch (_) {
          break;
        }
        if (bound.get(id) !== entry) break;
        if (response.status === 204) continue;
        if (!response.ok) break;
        const seq = Number(response.headers.get("X-Frame-Seq"));
        if (Number.isFinite(seq) && seq > entry.seq) entry.seq = seq;
        const bitmap = await createImageBitmap(await response.blob());
        const canvas = canvasOf(id);
        if (canvas && bound.get(id) === entry) {
          draw(canvas, bitmap);
          window.__tcCallFrameCounts[id] = (window.__tcCallFrameCounts[id] || 0) + 1;
        }
        if (bitmap.close) bitmap.close();
      }
    } finally {
      entry.fetching = false;
    }
  };

  // One watcher for every bound id: a canvas added later starts its pump.
  const observer = new MutationObserver(() => {
    for (const [id, entry] of bound) {
      if (!entry.gaveUp && !entry.fetching && canvasOf(id)) {
        entry.everFound = true;
        pump(id);
      }
    }
  });
  let observing = false;
  const observe = () => {
    if (observing || !document.body) return;
    observer.observe(document.body, { childList: true, subtree: true });
    observing = true;
  };

  window.__tcCallFrames = {
    bind(id) {
      if (typeof id !== "string" || bound.has(id)) return;
      const entry = { seq: 0, fetching: false, gaveUp: false, everFound: false, timer: null };
      bound.set(id, entry);
      observe();
      if (canvasOf(id)) {
        entry.everFound = true;
        pump(id);
        return;
      }
      // The first wait for the canvas is bounded; later reappearances are not.
      entry.timer = setTimeout(() => {
        if (!entry.everFound) entry.gaveUp = true;
      }, WAIT_FOR_CANVAS_MS);
    },
    unbind(id) {
      const entry = bound.get(id);
      if (!entry) return;
      clearTimeout(entry.timer);
      bound.delete(id);
    },
  };
}
