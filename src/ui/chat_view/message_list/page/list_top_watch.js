// Watches both ends of the open chat's message list and keeps the reader's
// row in place. Once the list has been placed (`data-initial-scrolled` is
// "1"), the reader bringing the list's top line (#chat-scroll-top-sentinel)
// within two screens of the view sends "older" once, and its bottom line
// (#chat-scroll-bottom-sentinel, there while the page stops short of the
// newest rows) sends "newer": asked that early, the rows land while the
// wheel still moves through the rows above the view, so a reader climbing
// fast is not stopped at the top waiting for them. The answer {"done": true,
// "grown": bool, "more": bool} lets the reader ask again once the rows it
// announces ("grown") are in the page; after rows came, or with "more"
// (nothing new to show, but older messages remain), the script asks at once
// while that end is still near. {"stop": true} ends the watch (the chat view
// is gone). A newer watch takes over: an older one only waits for its stop.
//
// Rows come and go above and below the reader: older pages land, the page's
// window of rows moves and drops the far ones, messages arrive. The row at
// the top of the view is noted at each scroll with where it sits in the
// list's content, and after each change to the list the scroll moves by
// exactly as far as that row moved in the content, so that nothing the
// reader sees moves; but not while the reader is at the newest row (the pins
// place the list then) nor while a message is being brought into view.
// The scroll itself belongs to the engine: a change below the row, or a
// wheel step whose scroll event has not come yet, moves the row in the view
// but not in the content, and writes nothing; nor does a move of less than a
// pixel, which the next one that adds up to a pixel takes along. A write
// cuts short a scroll the engine is still moving (a touchpad's momentum, a
// smooth scroll to a message), so the list would move less than the reader
// asked. The move is by that distance (scrollBy), never to a position read
// here: where the engine composites, it scrolls on a thread of its own, the
// position the page reads can lag the wheel's latest steps, and setting the
// scroll position would take those steps back. One case reads it: rows
// leaving above the reader that are taller than what the list holds below
// the view shorten the list past its scroll, and the engine pulls the
// scroll back to the new end before the row's move is known; the move then
// also makes up what that took.
const me = {};
window.__chatListTopWatch = me;
const current = function () {
  return window.__chatListTopWatch === me;
};
const listOf = function () {
  return document.getElementById("chat-messages-scroll");
};
// The request in flight ("older" or "newer"), and how many changes the
// page had when it went: the rows it announces change it.
let asked = null;
let changes = 0;
let changesAtAsk = 0;
// The reader's row: its id and its top in the list's content (its top
// below the list's top, plus the scroll then), and whether the reader was at
// the bottom of a list that ends at the newest row.
let anchor = null;
let atNewest = true;
// The list's scroll when last seen here (a scroll event, a move of ours).
let seenScroll = null;

const nextFrame = function () {
  return new Promise(function (resolve) {
    requestAnimationFrame(resolve);
  });
};

const rowsOf = function (el) {
  return el.querySelectorAll("[data-msg-id]");
};

// The first row whose bottom is below the list's top: rows are in order
// down the list, so a binary search finds it.
const firstRowInView = function (el) {
  const rows = rowsOf(el);
  const top = el.getBoundingClientRect().top;
  let low = 0;
  let high = rows.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (rows[mid].getBoundingClientRect().bottom <= top) low = mid + 1;
    else high = mid;
  }
  return low < rows.length ? rows[low] : null;
};

const contentTop = function (el, row) {
  return row.getBoundingClientRect().top - el.getBoundingClientRect().top + el.scrollTop;
};

const note = function (el) {
  const bottomLine = document.getElementById("chat-scroll-bottom-sentinel");
  atNewest = !(bottomLine && el.contains(bottomLine)) && el.scrollHeight - el.scrollTop - el.clientHeight < 80;
  const row = firstRowInView(el);
  anchor = row ? { id: row.getAttribute("data-msg-id"), at: contentTop(el, row) } : null;
  seenScroll = el.scrollTop;
};

// How far the engine pulled the scroll back since it was last seen, because
// the list got shorter than that scroll: it then stands at the list's end.
const pulledBack = function (el) {
  if (seenScroll === null) return 0;
  const atEnd = el.scrollTop >= el.scrollHeight - el.clientHeight - 1;
  return atEnd && el.scrollTop < seenScroll - 1 ? seenScroll - el.scrollTop : 0;
};

const keep = function () {
  const el = listOf();
  if (!el || !anchor || el.getAttribute("data-target-moving") === "1") return;
  if (atNewest && !asked) return;
  const row = el.querySelector('[data-msg-id="' + anchor.id + '"]');
  if (!row) return;
  const moved = contentTop(el, row) - anchor.at;
  if (Math.abs(moved) < 1) return;
  anchor.at += moved;
  el.scrollBy({ top: moved + pulledBack(el), behavior: "instant" });
  seenScroll = el.scrollTop;
};

// How near an end line must come, in screens of the list.
const NEAR_SCREENS = 2;
const lineNear = function (el, id) {
  const line = document.getElementById(id);
  if (!line || !el.contains(line)) return false;
  const box = el.getBoundingClientRect();
  const at = line.getBoundingClientRect();
  const margin = NEAR_SCREENS * box.height;
  return at.bottom >= box.top - margin && at.top <= box.bottom + margin;
};

const check = function () {
  if (!current() || asked) return;
  const el = listOf();
  if (!el || el.getAttribute("data-initial-scrolled") !== "1") return;
  const which = lineNear(el, "chat-scroll-top-sentinel")
    ? "older"
    : lineNear(el, "chat-scroll-bottom-sentinel")
      ? "newer"
      : null;
  if (!which) return;
  asked = which;
  changesAtAsk = changes;
  note(el);
  veltra.send(which);
};

const onScroll = function (event) {
  if (!current()) return;
  const el = listOf();
  if (!el || event.target !== el) return;
  note(el);
  check();
};
// At the very top a wheel turn scrolls nothing, so it asks by itself.
const onWheel = function (event) {
  const el = listOf();
  if (el && el.contains(event.target) && event.deltaY < 0) check();
};
// Only a change inside the list can move its rows in its content.
const rows = new MutationObserver(function (records) {
  if (!current()) return;
  changes++;
  const el = listOf();
  if (el && records.some((record) => el.contains(record.target))) keep();
});

document.addEventListener("scroll", onScroll, true);
document.addEventListener("wheel", onWheel, { capture: true, passive: true });
rows.observe(document.body, { childList: true, subtree: true });

try {
  for (;;) {
    const message = await veltra.recv();
    if (!message || message.stop) break;
    if (!message.done) continue;
    // Announced rows may reach the page after the answer: wait for the page
    // to change (a second at most), then for their layout.
    let frames = message.grown ? 60 : 0;
    while (frames-- > 0 && changes === changesAtAsk) await nextFrame();
    await nextFrame();
    await nextFrame();
    keep();
    asked = null;
    const el = listOf();
    if (el) note(el);
    if (message.more || message.grown) check();
  }
} catch (_) {
  // The channel is gone with its view.
} finally {
  document.removeEventListener("scroll", onScroll, true);
  document.removeEventListener("wheel", onWheel, { capture: true, passive: true });
  rows.disconnect();
  if (current()) delete window.__chatListTopWatch;
}
