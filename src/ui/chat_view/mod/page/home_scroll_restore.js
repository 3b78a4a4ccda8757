// The Home view lands where the user left it: the native side puts
// `const savedOffset = <number or null>;` before this text. A negative offset,
// or none, lands at the bottom.
requestAnimationFrame(function () {
  requestAnimationFrame(function () {
    const el = document.getElementById("chat-messages-scroll");
    // A chat's list held on a message (scroll_to_target.js) is not Home's.
    if (!el || el.getAttribute("data-target-hold") === "1") return;
    el.scrollTop = savedOffset !== null && savedOffset >= 0 ? savedOffset : el.scrollHeight;
    el.setAttribute("data-initial-scrolled", "1");
  });
});
