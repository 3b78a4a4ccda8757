// Tells the native side that waiting work may go on: the page becomes
// visible, the network returns, the window gets the focus. Sends "resume"
// for each. `wakeFlag` (defined in front of this text) names the window flag
// that keeps one install per page and per caller; a later evaluation with
// the same flag returns at once, which closes its channel.
if (window[wakeFlag]) return;
window[wakeFlag] = true;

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
