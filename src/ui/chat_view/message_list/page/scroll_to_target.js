// Brings one message into view and tints it. The native side puts
// `const targetId = "<decimal id>";` before this text. The row may not be in
// the page yet: it is looked for again every 50 ms, 20 times at most. The
// list is held on the message: it counts as scrolled away from its bottom
// (sticky_bottom.js), and the pins (bottom_pin.js, home_scroll_restore.js)
// leave it alone unless it is at its bottom, so that neither pictures loading
// afterwards nor a pin scheduled before pull it down past the message. Once
// the smooth scroll has had a second to rest, the list counts as placed, so
// that reaching its top asks for older messages (list_top_watch.js); until
// then the watch leaves the scroll alone (`data-target-moving`).
requestAnimationFrame(function () {
  const selector = '[data-msg-id="' + targetId + '"], [data-server-msg-id="' + targetId + '"]';
  let tries = 0;
  const tryScroll = function () {
    const el = document.querySelector(selector);
    if (el) {
      const area = el.closest("#chat-messages-scroll");
      if (area) {
        area.setAttribute("data-user-pinned", "0");
        area.setAttribute("data-target-hold", "1");
        area.setAttribute("data-target-moving", "1");
      }
      el.scrollIntoView({ behavior: "smooth", block: "center" });
      el.style.backgroundColor = "rgba(255, 176, 46, 0.30)";
      setTimeout(function () {
        const list = document.getElementById("chat-messages-scroll");
        if (!list) return;
        list.setAttribute("data-initial-scrolled", "1");
        list.removeAttribute("data-target-moving");
      }, 1000);
      return;
    }
    if (tries++ < 20) setTimeout(tryScroll, 50);
  };
  tryScroll();
});
