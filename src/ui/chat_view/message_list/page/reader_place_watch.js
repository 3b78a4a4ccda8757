// Tells the chat view whether the reader is at the newest row of the open
// chat's message list: "away" when a scroll leaves them 80 px or more above
// it (or on a list that stops short of the newest rows), "newest" when one
// brings them back, each once per change; and while they are away, the row
// at the top of the view ("row:" and its data-msg-id) whenever a scroll
// brings another there. Nothing before the list is placed
// (`data-initial-scrolled` is "1"). {"stop": true} ends the watch (the chat
// view is gone); a newer watch takes over, an older one only waits for its
// stop. The list's `data-reader-place` says the same ("newest" or "away")
// for the bottom pin.
//
// Rows arrive below a reader at the bottom faster than the pin brings the
// list down to them, and a scroll event can come in between: the pin's own,
// or the list keeping its top row in place as rows leave the top. The list
// is then more than 80 px from its end though the reader did not move. So
// the row that was newest when the reader was last at the newest row counts
// too: while its bottom is within 80 px of the list's bottom, the reader is
// still there.
const me = {};
window.__chatReaderPlaceWatch = me;
const current = function () {
  return window.__chatReaderPlaceWatch === me;
};
let atNewest = true;
let newestSeen = null;
let rowSent = null;

const newestRow = function (el) {
  const rows = el.querySelectorAll("[data-msg-id]");
  return rows.length ? rows[rows.length - 1] : null;
};

// The row at the top of the view: the one under its first pixel.
const rowInView = function (el) {
  const box = el.getBoundingClientRect();
  const at = document.elementFromPoint(box.left + box.width / 2, box.top + 1);
  const row = at && el.contains(at) ? at.closest("[data-msg-id]") : null;
  return row ? row.getAttribute("data-msg-id") : null;
};

const atNewestRow = function (el) {
  const bottomLine = document.getElementById("chat-scroll-bottom-sentinel");
  if (bottomLine && el.contains(bottomLine)) return false;
  if (el.scrollHeight - el.scrollTop - el.clientHeight < 80) return true;
  return (
    !!newestSeen &&
    el.contains(newestSeen) &&
    newestSeen.getBoundingClientRect().bottom - el.getBoundingClientRect().bottom < 80
  );
};

const onScroll = function (event) {
  if (!current()) return;
  const el = document.getElementById("chat-messages-scroll");
  if (!el || event.target !== el || el.getAttribute("data-initial-scrolled") !== "1") return;
  const now = atNewestRow(el);
  if (now) newestSeen = newestRow(el);
  const word = now ? "newest" : "away";
  // Written only on a change, so scrolling does not restyle the list on every event.
  if (el.getAttribute("data-reader-place") !== word) el.setAttribute("data-reader-place", word);
  if (now !== atNewest) {
    atNewest = now;
    rowSent = null;
    veltra.send(word);
  }
  if (now) return;
  const row = rowInView(el);
  if (row === null || row === rowSent) return;
  rowSent = row;
  veltra.send("row:" + row);
};

document.addEventListener("scroll", onScroll, true);
try {
  for (;;) {
    const message = await veltra.recv();
    if (!message || message.stop) break;
  }
} catch (_) {
  // The channel is gone with its view.
} finally {
  document.removeEventListener("scroll", onScroll, true);
  if (current()) delete window.__chatReaderPlaceWatch;
}
