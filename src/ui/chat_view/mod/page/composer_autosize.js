// Grows the composer's text area with its text, up to ten 22 px lines, then
// lets it scroll. Installed once per page; other scripts call
// window.__composerAutosize(el) after they set the text themselves.
//
// Typing sizes the text area in the next animation frame, once however many
// keys came before it: measuring forces a layout, and inside the input event
// that layout would hold up the event's round trip to the host.
try {
  if (!window.__composerAutosizeWired) {
    window.__composerAutosizeWired = true;
    const MAX = 220;
    const autosize = function (el) {
      if (!el) return;
      el.style.height = "auto";
      // One row tall, its scroll height is the text's own height.
      const full = el.scrollHeight;
      const h = full > 0 ? Math.min(full, MAX) : 22;
      el.style.height = h + "px";
      el.style.overflowY = full > MAX ? "auto" : "hidden";
    };
    window.__composerAutosize = autosize;
    let due = null;
    document.addEventListener(
      "input",
      function (e) {
        const el = e.target;
        if (!el || el.id !== "chat-composer-input") return;
        if (due === null) {
          requestAnimationFrame(function () {
            const target = due;
            due = null;
            if (target.isConnected) autosize(target);
          });
        }
        due = el;
      },
      true
    );
  }
} catch (_) {
  // A composer that does not grow still works.
}
