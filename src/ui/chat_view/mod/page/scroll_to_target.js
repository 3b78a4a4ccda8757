// Brings one message into view and tints it. The native side puts
// `const targetId = "<decimal id>";` before this text. The row may not be in
// the page yet: it is looked for again every 50 ms, 20 times at most.
requestAnimationFrame(function () {
  const selector = '[data-msg-id="' + targetId + '"], [data-server-msg-id="' + targetId + '"]';
  let tries = 0;
  const tryScroll = function () {
    const el = document.querySelector(selector);
    if (el) {
      el.scrollIntoView({ behavior: "smooth", block: "center" });
      el.style.backgroundColor = "rgba(255, 176, 46, 0.30)";
      return;
    }
    if (tries++ < 20) setTimeout(tryScroll, 50);
  };
  tryScroll();
});
