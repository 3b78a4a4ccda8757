// Brings the message list to its newest message once the new rows are laid
// out (two frames), unless the reader has scrolled 80 px or more up. The
// first run in an opened chat always pins and marks the list.
//
// The list is the one on the page when the script runs: a view left within
// those two frames leaves the next view's list alone. Where the reader was is
// read from their last scroll (sticky_bottom.js notes it), not from the list
// once the rows have come: a list placed while it held a few rows, or none,
// has its reader at the bottom still when its first page lands above them.
// Where the place watch runs (reader_place_watch.js), its word stands: rows
// that pour in below a reader at the bottom leave the list more than 80 px
// from its end until the pin comes, and a scroll event seen meanwhile would
// have them away.
const list = document.getElementById("chat-messages-scroll");
requestAnimationFrame(function () {
  requestAnimationFrame(function () {
    const el = document.getElementById("chat-messages-scroll");
    if (!el || (list && list !== el)) return;
    const pinned = el.getAttribute("data-initial-scrolled") === "1";
    const nearBottom = el.scrollHeight - el.scrollTop - el.clientHeight < 80;
    const place = el.getAttribute("data-reader-place");
    const readerAway = place ? place === "away" : el.getAttribute("data-user-pinned") === "0";
    // A list held on a message (scroll_to_target.js) stays there.
    if (el.getAttribute("data-target-hold") === "1" && !nearBottom) return;
    if (!pinned || nearBottom || !readerAway) el.scrollTop = el.scrollHeight;
    el.setAttribute("data-initial-scrolled", "1");
  });
});
