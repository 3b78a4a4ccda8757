// Ends the player's wait between download attempts early: the first of the
// window coming back into view, going online or taking focus removes all
// three listeners and sends 'resume'. Runs as the body of an async function
// taking the channel `veltra`; it does not return before it has sent, so the
// channel's end never reads as an early resume.
await new Promise((resolve) => {
  const onVisibility = () => {
    if (!document.hidden) fire();
  };
  const fire = () => {
    document.removeEventListener("visibilitychange", onVisibility);
    window.removeEventListener("online", fire);
    window.removeEventListener("focus", fire);
    try {
      veltra.send("resume");
    } catch (_) {}
    resolve();
  };
  document.addEventListener("visibilitychange", onVisibility);
  window.addEventListener("online", fire);
  window.addEventListener("focus", fire);
});
