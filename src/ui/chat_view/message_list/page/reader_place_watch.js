// Tells the chat view whether the reader is at the newest row of the open
// chat's message list: "away" when a scroll leaves them 80 px or more above
// it (or on a list that stops short of the newest rows), "newest" when one
// brings them back, each once per change; and while they are away, the row
// at the top of the view ("row:" and its data-msg-id) whenever a scroll
// brings another there. Nothing before the list is placed
// (`data-initial-scrolled` is "1"). {"stop": true} ends the watch (the chat
// view is gone); a newer watch takes over, an older one only waits for its
// stop. The list's `data-reader-place` says the same ("newest" or "away")
// for the bottom pin and the other page scripts.
//
// Only the reader leaves the newest row. Rows arrive below a reader at the
// bottom faster than the pin brings the list down to them, and scroll
// events come in between that the reader did not make: the pin's own, the
// list keeping its top row in place as rows leave the top, the engine
// settling its scroll after a layout. The list is then more than 80 px from
// its end though the reader did not move. So a scroll event leaves a reader
// at the newest there unless the rows in the view moved down in it (the
// list went towards older rows, as a program placing it does), or the
// reader was moving the list (a wheel, a key outside a text field, a press
// on the list or its bar, a touch, within STEER_MS), or a message is being
// brought into view. The row at the top of the view is noted at each scroll
// and each time the pin places the list. And while the reader moves it, the row that was newest
// when they were last at the newest row counts too: while its bottom is
// within 80 px of the list's bottom, they are still there.
const me = {};
window.__chatReaderPlaceWatch = me;
const current = function () {
  return window.__chatReaderPlaceWatch === me;
};
let atNewest = true;
let newestSeen = null;
let rowSent = null;
// When the reader last moved the list, and whether a press on it is held.
const STEER_MS = 1000;
let steeredAt = -Infinity;
let pressed = false;
// The row at the top of the view when last noted, and its top then.
let viewTop = null;

const newestRow = function (el) {
  const rows = el.querySelectorAll("[data-msg-id]");
  return rows.length ? rows[rows.length - 1] : null;
};

// The row at the top of the view: the one under its first pixel.
const rowAtTop = function (el) {
  const box = el.getBoundingClientRect();
  const at = document.elementFromPoint(box.left + box.width / 2, box.top + 1);
  return at && el.contains(at) ? at.closest("[data-msg-id]") : null;
};
const rowInView = function (el) {
  const row = rowAtTop(el);
  return row ? row.getAttribute("data-msg-id") : null;
};

const noteViewTop = function (el) {
  const row = rowAtTop(el);
  viewTop = row ? { row: row, at: row.getBoundingClientRect().top } : null;
};
// Whether the rows noted at the top of the view have moved down in it since.
const wentTowardsOlder = function (el) {
  if (!viewTop || !el.contains(viewTop.row)) return false;
  return viewTop.row.getBoundingClientRect().top - viewTop.at > 1;
};

// A list that stops short of the newest rows (its bottom line shows) has no
// reader at the newest.
const shortOfNewest = function (el) {
  const bottomLine = document.getElementById("chat-scroll-bottom-sentinel");
  return !!bottomLine && el.contains(bottomLine);
};

const atNewestRow = function (el) {
  if (shortOfNewest(el)) return false;
  if (el.scrollHeight - el.scrollTop - el.clientHeight < 80) return true;
  // It keeps a reader at the newest row, never brings one back: a list held
  // on an away reader's rows moves as rows come and go, and can pass it.
  return (
    atNewest &&
    !!newestSeen &&
    el.contains(newestSeen) &&
    newestSeen.getBoundingClientRect().bottom - el.getBoundingClientRect().bottom < 80
  );
};

const steering = function (el) {
  return pressed || performance.now() - steeredAt < STEER_MS || el.getAttribute("data-target-hold") === "1";
};

const judge = function (el) {
  const there = atNewestRow(el);
  if (there) newestSeen = newestRow(el);
  const now = there || (atNewest && !shortOfNewest(el) && !steering(el) && !wentTowardsOlder(el));
  noteViewTop(el);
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

// The list on the page, once placed. Each time the pin places it (it marks
// the list `data-initial-scrolled` then) the row at the top of the view is
// noted.
let observed = null;
const placed = new MutationObserver(function () {
  const el = current() && listOf();
  if (el) noteViewTop(el);
});
const listOf = function () {
  const el = document.getElementById("chat-messages-scroll");
  if (el && el !== observed) {
    placed.disconnect();
    placed.observe(el, { attributes: true, attributeFilter: ["data-initial-scrolled"] });
    observed = el;
    viewTop = null;
  }
  return el && el.getAttribute("data-initial-scrolled") === "1" ? el : null;
};

const onScroll = function (event) {
  if (!current()) return;
  const el = listOf();
  if (el && event.target === el) judge(el);
};

// The reader's own moves. Their scroll can reach the page before the event
// that made it, so the list is looked at once more on the next frame.
const steered = function () {
  steeredAt = performance.now();
  requestAnimationFrame(function () {
    const el = current() && listOf();
    if (el) judge(el);
  });
};
const inList = function (event) {
  const el = listOf();
  return !!el && event.target instanceof Node && el.contains(event.target);
};
const onWheelOrTouch = function (event) {
  if (current() && inList(event)) steered();
};
const onKey = function (event) {
  const t = event.target;
  const typing = t && (t.isContentEditable || t.tagName === "INPUT" || t.tagName === "TEXTAREA");
  if (current() && !typing) steered();
};
const onPress = function (event) {
  if (!current() || !inList(event)) return;
  pressed = true;
  steered();
};
const onRelease = function () {
  if (!pressed) return;
  pressed = false;
  steered();
};
const listeners = [
  ["scroll", onScroll],
  ["wheel", onWheelOrTouch],
  ["touchstart", onWheelOrTouch],
  ["touchmove", onWheelOrTouch],
  ["keydown", onKey],
  ["mousedown", onPress],
  ["mouseup", onRelease],
];
for (const [type, listener] of listeners) document.addEventListener(type, listener, { capture: true, passive: true });
listOf();
try {
  for (;;) {
    const message = await veltra.recv();
    if (!message || message.stop) break;
  }
} catch (_) {
  // The channel is gone with its view.
} finally {
  for (const [type, listener] of listeners) document.removeEventListener(type, listener, { capture: true });
  placed.disconnect();
  if (current()) delete window.__chatReaderPlaceWatch;
}
