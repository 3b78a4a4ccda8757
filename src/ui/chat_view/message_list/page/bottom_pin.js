// Brings the message list to its newest message once the new rows are laid
// out (two frames), unless the reader has scrolled 80 px or more up. The
// first run in an opened chat always pins and marks the list.
requestAnimationFrame(function () {
  requestAnimationFrame(function () {
    const el = document.getElementById("chat-messages-scroll");
    if (!el) return;
    const pinned = el.getAttribute("data-initial-scrolled") === "1";
    const nearBottom = el.scrollHeight - el.scrollTop - el.clientHeight < 80;
    // A list held on a message (scroll_to_target.js) stays there.
    if (el.getAttribute("data-target-hold") === "1" && !nearBottom) return;
    if (!pinned || nearBottom) el.scrollTop = el.scrollHeight;
    el.setAttribute("data-initial-scrolled", "1");
  });
});
