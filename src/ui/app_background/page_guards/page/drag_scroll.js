// Lets a mouse drag horizontal strips (class tc-drag-scroll) the way a
// finger does. A press only becomes a drag past 4 px, so clicks on the
// strip's items still work; presses on controls are left alone.
if (window.__appDragScrollInit) return;
window.__appDragScrollInit = true;
try {
  const THRESHOLD_PX = 4;
  const CONTROLS = 'button, a, input, textarea, select, [role="button"]';
  let drag = null; // { el, startX, startScroll, active, pointerId }

  const end = (e) => {
    if (!drag || e.pointerId !== drag.pointerId) return;
    // A pointer leaving an item inside the strip is not the end of the drag.
    if (e.type === "pointerleave" && e.target !== drag.el) return;
    const { el, active, pointerId } = drag;
    drag = null;
    try {
      if (active) el.classList.remove("is-dragging");
      if (el.hasPointerCapture && el.hasPointerCapture(pointerId)) el.releasePointerCapture(pointerId);
    } catch (_) {}
  };

  document.addEventListener(
    "pointerdown",
    (e) => {
      try {
        if (e.pointerType !== "touch" && e.button !== 0) return;
        const target = e.target;
        if (!target || !target.closest) return;
        const el = target.closest(".tc-drag-scroll");
        if (!el || target.closest(CONTROLS)) return;
        drag = { el, startX: e.clientX, startScroll: el.scrollLeft, active: false, pointerId: e.pointerId };
      } catch (_) {}
    },
    { passive: true }
  );
  document.addEventListener("pointermove", (e) => {
    if (!drag || e.pointerId !== drag.pointerId) return;
    try {
      const dx = e.clientX - drag.startX;
      if (!drag.active && Math.abs(dx) > THRESHOLD_PX) {
        drag.active = true;
        drag.el.classList.add("is-dragging");
        try {
          drag.el.setPointerCapture(drag.pointerId);
        } catch (_) {}
      }
      if (drag.active) {
        drag.el.scrollLeft = drag.startScroll - dx;
        e.preventDefault();
      }
    } catch (_) {}
  });
  for (const type of ["pointerup", "pointercancel"]) document.addEventListener(type, end, { passive: true });
  // pointerleave does not bubble: heard on the way down, for the strip itself.
  document.addEventListener("pointerleave", end, { capture: true, passive: true });
} catch (_) {}
