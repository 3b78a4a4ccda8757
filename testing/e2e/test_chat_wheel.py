"""The wheel moves a chat's list as the engine scrolls it: no page script
writes the list's scroll position while the reader's wheel moves it. Real
wheel notches (XTest, at the window) climb a 2,000-message direct chat while
a message arrives: the writes to the list's scroll position, counted through a
wrapper the test installs over every way a script can scroll it, are none
while the wheel moves through the rows the page holds, and further up only
one per batch of older rows landing above the view, so that the row read
stays where the wheel put it."""

from conftest import wait_for
from test_chat_history_reach import resting
from test_chat_row_window import open_on_a_new_device, push
from test_live_chat import settled_screenshot
from x_wheel import Wheel

COUNT = 2000
WINDOW = (430, 920)

# Counts, from now on, each script write to the list's scroll position (the
# scrollTop setter and the element's scroll calls, and a row scrolled into
# view), each scroll the list makes, and each batch of rows landing above the
# row the reader reads or leaving from above it.
WATCH = """
const list = document.getElementById('chat-messages-scroll');
const seen = window.__wheelTest = {writes: [], scrolls: [], landings: 0};
const proto = Element.prototype;
const top = Object.getOwnPropertyDescriptor(proto, 'scrollTop');
const ours = (el) => el === document.getElementById('chat-messages-scroll');
Object.defineProperty(proto, 'scrollTop', {
  configurable: true, get: top.get,
  set(value) {
    if (ours(this)) seen.writes.push({how: 'scrollTop', from: top.get.call(this), to: value});
    top.set.call(this, value);
  }});
for (const name of ['scroll', 'scrollTo', 'scrollBy']) {
  const call = proto[name];
  proto[name] = function (...args) {
    if (ours(this)) seen.writes.push({how: name});
    return call.apply(this, args);
  };
}
const into = proto.scrollIntoView;
proto.scrollIntoView = function (...args) {
  if (this.closest && this.closest('#chat-messages-scroll')) seen.writes.push({how: 'scrollIntoView'});
  return into.apply(this, args);
};
// The row the reader reads: the first whose bottom is below the list's top, at the last scroll.
const firstInView = () => [...list.querySelectorAll('[data-msg-id]')]
  .find((row) => row.getBoundingClientRect().bottom > list.getBoundingClientRect().top);
let reading = firstInView();
list.addEventListener('scroll', () => {
  seen.scrolls.push(list.scrollTop);
  reading = firstInView();
}, {passive: true});
const before = (node, row) => !!node && !!row && node !== row && !node.contains(row) &&
  !!(node.compareDocumentPosition(row) & Node.DOCUMENT_POSITION_FOLLOWING);
new MutationObserver((records) => {
  if (!reading || !reading.isConnected) reading = firstInView();
  const above = records.some((r) => [...r.addedNodes].some((n) => before(n, reading)) ||
    (r.removedNodes.length && (before(r.nextSibling, reading) || (!r.nextSibling && before(r.target, reading)))));
  if (above) seen.landings++;
}).observe(list, {childList: true, subtree: true});
"""
SEEN = "return window.__wheelTest;"
TEXT = "return document.getElementById('chat-messages-scroll').textContent;"
PLACE = (
    "const l = document.getElementById('chat-messages-scroll');"
    "return {top: l.scrollTop, rows: l.querySelectorAll('[data-msg-id]').length,"
    " gap: Math.round(l.scrollHeight - l.scrollTop - l.clientHeight),"
    " oldest: (() => { const m = /Window message (\\d+)/.exec(l.querySelector('[data-msg-id]').textContent);"
    " return m ? Number(m[1]) : null; })(),"
    " topLine: (() => { const t = document.getElementById('chat-scroll-top-sentinel');"
    " return t ? t.getBoundingClientRect().bottom - l.getBoundingClientRect().top : null; })(),"
    " box: (() => { const b = l.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; })()};"
)


def test_the_wheel_climbs_a_long_chat_without_a_script_writing_its_scroll(launch, stand_in):
    run, chat, peer = open_on_a_new_device(launch, stand_in, "dm", COUNT)
    start = resting(run, PLACE)
    wheel = Wheel()
    try:
        wheel.over(*WINDOW)
        left, top, width, height = start["box"]
        wheel.point(left + width / 2, top + height / 2)
        # The chat opens on its first page, within reach of its top; climb until the page holds its most
        # rows, then wheel back down to the newest message, so that the climb below has the page's rows to
        # move through before older ones are asked for.
        for _ in range(200):
            wheel.steps(5)
            if run.script(PLACE)["rows"] >= 300:
                break
        for _ in range(200):
            wheel.steps(10, up=False)
            start = resting(run, PLACE)
            if start["gap"] < 2:
                break
        assert start["rows"] >= 300 and start["gap"] < 2, start
        run.script(WATCH)

        # Through the rows the page holds, three notches at a time, until the top line is two and a half
        # screens away: half a screen before the list asks for older rows (at two screens).
        notches = 0
        while True:
            wheel.steps(3)
            notches += 3
            place = resting(run, PLACE)
            if place["topLine"] is not None and place["topLine"] > -2.5 * place["box"][3]:
                break
            assert notches < 400, place
        seen = run.script(SEEN)
        assert start["top"] - place["top"] > place["box"][3] / 2, (start, place)
        assert seen["scrolls"] and seen["writes"] == [] and seen["landings"] == 0, seen
        settled_screenshot(run, "chat-wheel-climb")

        # A message arrives while the wheel turns: the page keeps its number of rows, so the oldest leaves
        # from above the view, and the row read is kept by that row's height, in one write.
        push(stand_in, chat, peer, "A message while the wheel turns", 1)
        wheel.steps(2)
        wait_for(lambda: "A message while the wheel turns" in run.script(TEXT), timeout=20, what="the message")
        resting(run, PLACE)
        seen = run.script(SEEN)
        assert len(seen["writes"]) <= seen["landings"] <= 1, seen
        assert all(w["how"] == "scrollTop" and abs(w["to"] - w["from"]) >= 1 for w in seen["writes"]), seen

        # Over the top of the page's rows: older ones land above (the page, at its most rows, lets as many
        # go below), one write for each batch at most.
        oldest = place["oldest"]
        for _ in range(80):
            wheel.steps(5)
            place = run.script(PLACE)
            if place["oldest"] <= oldest - 100:
                break
        place = resting(run, PLACE)
        seen = run.script(SEEN)
        assert place["oldest"] <= oldest - 100, (oldest, place)
        assert seen["landings"] >= 2, seen
        assert len(seen["writes"]) <= seen["landings"], seen
        assert all(w["how"] == "scrollTop" and abs(w["to"] - w["from"]) >= 1 for w in seen["writes"]), seen["writes"]
        settled_screenshot(run, "chat-wheel-older-rows")
    finally:
        wheel.close()
    assert run.close() == 0
