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
    // Writes only what changed: each write costs the column a layout.
    const autosize = function (el) {
      if (!el) return;
      let full = el.scrollHeight;
      // A text that fits a box taller than one row may have shrunk: it is
      // measured again at one row, where its scroll height is its own.
      if (!(full > el.clientHeight) && el.clientHeight > 22) {
        el.style.height = "auto";
        full = el.scrollHeight;
      }
      const height = (full > 0 ? Math.min(full, MAX) : 22) + "px";
      const overflow = full > MAX ? "auto" : "hidden";
      if (el.style.height !== height) el.style.height = height;
      if (el.style.overflowY !== overflow) el.style.overflowY = overflow;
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
