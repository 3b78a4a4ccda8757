// The Home view lands where the user left it: the native side puts
// `const savedOffset = <number or null>;` before this text. A negative offset,
// or none, lands at the bottom.
//
// The lines above the place can still be growing when the list is first laid
// out (a picture that loads after it), so a place past the list's end is set
// again on each frame as the list grows, until it is reached, the user moves
// the list (or anything else scrolls it: a line brought into view), or two
// seconds pass after Home's older lines have come. The bottom is kept
// alike: Home's first batch holds only the lines its screen shows (its top
// sentinel marked data-first-screen), and the older ones come above them in
// a batch after the first frame, which on a loaded machine can be seconds
// later. The list is the one on the page when the script runs: Home left
// within the first two frames leaves the next view's list alone.
const home = document.getElementById("chat-messages-scroll");
requestAnimationFrame(function () {
  requestAnimationFrame(function () {
    const el = document.getElementById("chat-messages-scroll");
    if (!el || (home && home !== el)) return;
    // A chat's list held on a message (scroll_to_target.js) is not Home's.
    if (el.getAttribute("data-target-hold") === "1") return;
    const place = savedOffset !== null && savedOffset >= 0 ? savedOffset : null;
    const reached = function () {
      return place !== null && el.scrollTop >= place - 1;
    };
    el.scrollTop = place !== null ? place : el.scrollHeight;
    el.setAttribute("data-initial-scrolled", "1");
    if (reached()) return;
    const moves = ["wheel", "touchstart", "pointerdown", "keydown"];
    let following = true;
    let kept = el.scrollTop;
    const moved = function () {
      if (Math.abs(el.scrollTop - kept) > 1) stop();
    };
    const stop = function () {
      if (!following) return;
      following = false;
      for (const kind of moves) el.removeEventListener(kind, stop);
      el.removeEventListener("scroll", moved);
    };
    for (const kind of moves) el.addEventListener(kind, stop, { passive: true });
    el.addEventListener("scroll", moved, { passive: true });
    // The two seconds count from when the first screen's older lines are in.
    let timer = null;
    const count = function () {
      if (timer === null && !el.querySelector("[data-first-screen]")) timer = setTimeout(stop, 2000);
    };
    count();
    const follow = function () {
      if (!following || !el.isConnected || el.getAttribute("data-target-hold") === "1") return stop();
      count();
      el.scrollTop = place !== null ? place : el.scrollHeight;
      kept = el.scrollTop;
      if (reached()) return stop();
      requestAnimationFrame(follow);
    };
    requestAnimationFrame(follow);
  });
});
