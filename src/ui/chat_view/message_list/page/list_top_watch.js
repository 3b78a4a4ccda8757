// Watches the top of the open chat's message list. Once the list has been
// placed (`data-initial-scrolled` is "1"), the reader bringing the list's top
// line (#chat-scroll-top-sentinel) into view sends "older" once. Until the
// native side answers, the reader's distance from the bottom of the list is
// kept, so rows that land above do not move what is on screen. The answer
// {"done": true, "grown": bool, "more": bool} lets the reader ask again once
// the rows it announces ("grown") are in the page; with "more" (nothing new
// to show, but older messages remain) the script asks at once while the top
// is still in view. {"stop": true} ends the watch (the
// chat view is gone). A newer watch takes over: an older one only waits for
// its stop.
const me = {};
window.__chatListTopWatch = me;
const current = function () {
  return window.__chatListTopWatch === me;
};
const listOf = function () {
  return document.getElementById("chat-messages-scroll");
};
let asked = false;
// The distance from the bottom to keep while a page loads, and the list's
// height when it was taken: until rows land, the reader may still move it.
let fromBottom = null;
let heightAtAsk = 0;

const nextFrame = function () {
  return new Promise(function (resolve) {
    requestAnimationFrame(resolve);
  });
};

const keep = function () {
  const el = listOf();
  if (!el || fromBottom === null) return;
  const top = el.scrollHeight - fromBottom;
  if (el.scrollTop !== top) el.scrollTop = top;
};

const topInView = function (el) {
  const sentinel = document.getElementById("chat-scroll-top-sentinel");
  if (!sentinel || !el.contains(sentinel)) return false;
  return sentinel.getBoundingClientRect().bottom >= el.getBoundingClientRect().top;
};

const check = function () {
  if (!current() || asked) return;
  const el = listOf();
  if (!el || el.getAttribute("data-initial-scrolled") !== "1" || !topInView(el)) return;
  asked = true;
  fromBottom = el.scrollHeight - el.scrollTop;
  heightAtAsk = el.scrollHeight;
  veltra.send("older");
};

const onScroll = function (event) {
  if (!current()) return;
  const el = listOf();
  if (!el || event.target !== el) return;
  if (asked) {
    if (el.scrollHeight === heightAtAsk) fromBottom = el.scrollHeight - el.scrollTop;
    return;
  }
  check();
};
// At the very top a wheel turn scrolls nothing, so it asks by itself.
const onWheel = function (event) {
  const el = listOf();
  if (el && el.contains(event.target) && event.deltaY < 0) check();
};
const rows = new MutationObserver(function () {
  if (current() && asked) keep();
});

document.addEventListener("scroll", onScroll, true);
document.addEventListener("wheel", onWheel, { capture: true, passive: true });
rows.observe(document.body, { childList: true, subtree: true });

try {
  for (;;) {
    const message = await veltra.recv();
    if (!message || message.stop) break;
    if (!message.done) continue;
    // Announced rows may reach the page after the answer: wait for the list
    // to change height (a second at most), then for their layout.
    let frames = message.grown ? 60 : 0;
    for (;;) {
      const el = listOf();
      if (frames-- <= 0 || !el || el.scrollHeight !== heightAtAsk) break;
      await nextFrame();
    }
    await nextFrame();
    await nextFrame();
    keep();
    asked = false;
    fromBottom = null;
    if (message.more) check();
  }
} catch (_) {
  // The channel is gone with its view.
} finally {
  document.removeEventListener("scroll", onScroll, true);
  document.removeEventListener("wheel", onWheel, { capture: true, passive: true });
  rows.disconnect();
  if (current()) delete window.__chatListTopWatch;
}
