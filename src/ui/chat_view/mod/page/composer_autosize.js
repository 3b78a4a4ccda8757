// Grows the composer's text area with its text, up to ten 22 px lines, then
// lets it scroll. Installed once per page; other scripts call
// window.__composerAutosize(el) after they set the text themselves.
try {
  if (!window.__composerAutosizeWired) {
    window.__composerAutosizeWired = true;
    const MAX = 220;
    const autosize = function (el) {
      if (!el) return;
      el.style.height = "auto";
      let h = Math.min(el.scrollHeight, MAX);
      if (!(h > 0)) h = 22;
      el.style.height = h + "px";
      el.style.overflowY = el.scrollHeight > MAX ? "auto" : "hidden";
    };
    window.__composerAutosize = autosize;
    document.addEventListener(
      "input",
      function (e) {
        const el = e.target;
        if (el && el.id === "chat-composer-input") autosize(el);
      },
      true
    );
  }
} catch (_) {
  // A composer that does not grow still works.
}
