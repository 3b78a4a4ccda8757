// Asks the native side for an outbox pass whenever the connection may be
// back: the page becomes visible, the network returns, the window gets the
// focus. Installed once per page; a later evaluation returns at once, which
// closes its channel.
if (window.__outboxResumeWired) return;
window.__outboxResumeWired = true;

const ping = () => {
  try {
    veltra.send("resume");
  } catch (_) {}
};
document.addEventListener("visibilitychange", () => {
  if (!document.hidden) ping();
});
window.addEventListener("online", ping);
window.addEventListener("focus", ping);

// The listeners send through this script's channel, which closes when the
// script finishes: it never does.
await new Promise(() => {});
