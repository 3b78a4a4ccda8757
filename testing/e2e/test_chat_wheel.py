"""The wheel moves a chat's list as the engine scrolls it, and the row read
stays where the wheel put it whatever lands above. Real wheel notches (XTest,
at the window), sent one after another without waiting for the list to rest,
climb a 2,000-message direct chat, once where the engine composites and once
where it paints straight into the window. Through the rows the page holds,
while the peer types and reacts to the newest message, no page script writes
the list's scroll position (counted through a wrapper the test installs over
every way a script can scroll it) and the list moves exactly as far as the
notches turned it. Further up a message arrives and older rows land above the
view, in as many batches as the machine's speed makes: across each of them
the row at the top of the view keeps its place on screen, and the view goes
as far as the wheel turned it, never further."""

import time

import pytest

from conftest import control, wait_for
from test_chat_history_reach import resting
from test_chat_row_window import open_on_a_new_device, push
from test_live_chat import settled_screenshot
from x_wheel import Wheel

COUNT = 2000
WINDOW = (430, 920)
FOX = "\U0001f98a"
# A notch every 20 ms: a fast turn of the wheel, far quicker than the list rests.
EVERY_S = 0.02

# From now on: each script write to the list's scroll position (the scrollTop
# setter and the element's scroll calls, and a row scrolled into view); the
# wheel's notches (their distance, as the engine reports it in each event);
# how far the view has moved through the list's content (up is negative),
# followed through the row at the top of the view at each scroll, frame and
# change of the page; each batch of rows landing above that row or leaving from
# above it, with the row's top in the view as the batch began and once the
# page's own scripts have answered it (the test's observer runs after the
# program's); and the other changes of the page.
WATCH = """
const list = document.getElementById('chat-messages-scroll');
const arrival = arguments[0];
const seen = window.__wheelTest = {writes: [], landings: [], changes: 0, notches: 0, turned: 0, moved: 0,
  atTop: false, arrived: false};
const proto = Element.prototype;
const scrollTop = Object.getOwnPropertyDescriptor(proto, 'scrollTop');
// The scroll position before each write of the running task.
let fresh = [];
const writing = (how, write) => function (...args) {
  if (this !== list && !(how === 'scrollIntoView' && list.contains(this))) return write.apply(this, args);
  const from = list.scrollTop;
  if (!fresh.length) queueMicrotask(() => { fresh = []; });
  fresh.push(from);
  const result = write.apply(this, args);
  seen.writes.push({how, from, to: list.scrollTop});
  return result;
};
Object.defineProperty(proto, 'scrollTop', {configurable: true, get: scrollTop.get,
  set: writing('scrollTop', scrollTop.set)});
for (const name of ['scroll', 'scrollTo', 'scrollBy', 'scrollIntoView']) proto[name] = writing(name, proto[name]);

const viewTop = (row) => row.getBoundingClientRect().top - list.getBoundingClientRect().top;
const firstInView = () => {
  const rows = list.querySelectorAll('[data-msg-id]');
  let low = 0, high = rows.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (viewTop(rows[mid]) + rows[mid].getBoundingClientRect().height <= 0) low = mid + 1; else high = mid;
  }
  return rows[low] || null;
};
// The row at the top of the view, its top in the list's content and the scroll position, when last looked at.
let reading = null, content = 0, scroll = 0;
const look = () => {
  const now = list.scrollTop;
  if (now <= 0) seen.atTop = true;
  if (reading && reading.isConnected) seen.moved += (now - scroll) - (viewTop(reading) + now - content);
  reading = firstInView();
  scroll = now;
  content = reading ? viewTop(reading) + now : 0;
};
look();
list.addEventListener('scroll', look, {passive: true});
list.addEventListener('wheel', (event) => {
  seen.notches++;
  seen.turned += event.deltaMode === 0 ? event.deltaY : NaN;
  if (list.scrollTop <= 0) seen.atTop = true;
}, {passive: true, capture: true});
const frame = () => { if (window.__wheelTest === seen) { look(); requestAnimationFrame(frame); } };
requestAnimationFrame(frame);

const before = (node, row) => !!node && !!row && node !== row && !node.contains(row) &&
  !!(node.compareDocumentPosition(row) & Node.DOCUMENT_POSITION_FOLLOWING);
new MutationObserver((records) => {
  const inList = records.filter((r) => list.contains(r.target));
  if (inList.some((r) => [...r.addedNodes].some((n) => (n.textContent || '').includes(arrival))))
    seen.arrived = true;
  const above = reading && reading.isConnected && inList.some((r) =>
    [...r.addedNodes].some((n) => before(n, reading)) ||
    (r.removedNodes.length && (before(r.nextSibling, reading) || (!r.nextSibling && before(r.target, reading)))));
  if (above) {
    const start = fresh.length ? fresh[0] : list.scrollTop;
    if (start <= 0) seen.atTop = true;
    seen.landings.push({row: reading.getAttribute('data-msg-id'), before: content - start, after: viewTop(reading)});
  } else {
    seen.changes++;
  }
  look();
}).observe(document.body, {childList: true, subtree: true});
"""
SEEN = "const s = window.__wheelTest; return {...s, writes: s.writes.slice(-20), count: s.writes.length};"
NEWEST = "const r = document.querySelectorAll('#chat-messages-scroll [data-server-msg-id]');" \
    " return r[r.length - 1].getAttribute('data-server-msg-id');"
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
ARRIVAL = "A message while the wheel turns"


def peer_frames(stand_in, chat, peer, newest, turn):
    """The peer's typing line on or off, or its reaction to the newest message added or taken back: a change of
    the page beside the list or below the row read."""
    frames = [{"typing": {"channelId": chat, "from": peer, "isTyping": turn % 2 == 0}}]
    if turn % 3 == 0:
        frames.append({"reactionChanged": {
            "channelId": chat, "messageSnowflake": newest, "emoji": FOX, "tavikaccountid": peer,
            "action": "added" if turn % 6 == 0 else "removed", "ts": str(int(time.time() * 1000))}})
    control(stand_in, "POST", "/realtime/send", {"frames": frames})


# The engine scrolls on a thread of its own where it composites (the program's way on a GPU): the page
# reads a position that can lag the wheel. Painting straight into the window (without a GPU), it scrolls on
# the page's thread and reports each step at the next frame.
@pytest.mark.parametrize("compositing", ["engine", "never"])
def test_the_wheel_climbs_a_long_chat_without_a_script_writing_its_scroll(launch, stand_in, compositing):
    run, chat, peer = open_on_a_new_device(launch, stand_in, "dm", COUNT, {"TAVIK_WEB_COMPOSITING": compositing})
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
        # One notch at rest: the engine's step.
        wheel.steps(1)
        place = resting(run, PLACE)
        step = start["top"] - place["top"]
        assert step > 0, (start, place)
        newest = run.script(NEWEST)
        run.script(WATCH, ARRIVAL)

        # Through the rows the page holds, in one run of notches, up to half a screen (and four notches)
        # before the top line comes within two screens, where the list asks for older rows.
        screen = place["box"][3]
        notches = int((-place["topLine"] - 2.5 * screen - 4 * step) // step)
        assert notches > 60, (place, step)
        turn = 0
        while turn * 10 < notches:
            peer_frames(stand_in, chat, peer, newest, turn)
            wheel.steps(min(10, notches - turn * 10), every_s=EVERY_S)
            turn += 1
        peer_frames(stand_in, chat, peer, newest, 1)
        place = resting(run, PLACE)
        seen = run.script(SEEN)
        assert seen["notches"] == notches and seen["changes"] > 0, seen
        assert seen["writes"] == [] and seen["landings"] == [], seen
        assert abs(seen["moved"] - seen["turned"]) < 1 and seen["turned"] <= -notches * step + 1, seen
        assert -place["topLine"] > 2 * screen, place
        settled_screenshot(run, f"chat-wheel-climb-{compositing}")

        # A message arrives while the wheel turns: the page keeps its number of rows, so the oldest leaves
        # from above the view. Then over the top of the page's rows: older ones land above (the page, at its
        # most rows, lets as many go below).
        oldest = place["oldest"]
        push(stand_in, chat, peer, ARRIVAL, 1)
        for _ in range(3):
            wheel.steps(1, every_s=EVERY_S)
            if run.script(SEEN)["arrived"]:
                break
        wait_for(lambda: run.script(SEEN)["arrived"], timeout=30, what="the message in the page")
        for _ in range(80):
            wheel.steps(5, every_s=EVERY_S)
            if run.script(PLACE)["oldest"] <= oldest - 100:
                break
        place = resting(run, PLACE)
        seen = run.script(SEEN)
        assert place["oldest"] <= oldest - 100, (oldest, place)
        # Each batch above the row read leaves that row where it was on screen.
        assert len(seen["landings"]) >= 2, seen
        moved = [landing for landing in seen["landings"] if abs(landing["after"] - landing["before"]) > 1]
        assert moved == [], (moved, seen)
        assert seen["count"] <= len(seen["landings"]), seen
        assert all(abs(w["to"] - w["from"]) >= 1 for w in seen["writes"]), seen
        # The view went no further than the wheel turned it, and as far unless it waited at the top for rows.
        assert seen["moved"] >= seen["turned"] - 1, seen
        assert seen["atTop"] or seen["moved"] <= seen["turned"] + 1, seen
        settled_screenshot(run, f"chat-wheel-older-rows-{compositing}")
    finally:
        wheel.close()
    assert run.close() == 0
