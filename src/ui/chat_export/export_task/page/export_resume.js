// Asks the native side for an export resume scan whenever work may go on:
// the page becomes visible, the network returns, the window gets the focus.
// Installed once per page; a later evaluation returns at once, which closes
// its channel.
if (window.__exportResumeWired) return;
window.__exportResumeWired = true;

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
