#!/usr/bin/python3
"""The plain page of bench_wheel.py: one GTK 3 window of the program's size
with one WebKit web view, painted as the program paints on this machine (the
policy it was given on the command line), holding a scrolling list of static
rows at the program's row pitch where the program's message list sits. It
prints "ready" once the list is at its bottom (with --down: its top), then
the climb as one JSON line once the wheel has brought the list to its other
end, and quits. With --script FILE the page runs FILE's script at its start,
as the program's own scripts run in its page (bench_wheel.py gives it the
program's still-window redraw when the program runs one)."""

import argparse
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

# The climb as the page sees it, alike on both sides: from the first scroll
# event to the one that finds the list at its top, the pixels it moved up.
# With `down`, from the list's top to its bottom.
CLIMB = """
const list = document.getElementById('list');
const down = DOWN;
const atEnd = () => down ? list.scrollTop + list.clientHeight >= list.scrollHeight - 1 : list.scrollTop <= 0;
list.scrollTop = down ? 0 : list.scrollHeight;
let last = list.scrollTop, climbed = 0, first = null, scrolls = 0;
list.addEventListener('scroll', () => {
  const now = performance.now();
  if (first === null) first = now;
  scrolls++;
  climbed += Math.max(0, down ? list.scrollTop - last : last - list.scrollTop);
  last = list.scrollTop;
  if (atEnd()) document.title = JSON.stringify({seconds: (now - first) / 1000, climbed, scrolls});
}, {passive: true});
requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'ready'; }));
// With --busy-ms, each frame's script holds the page that long, as a page
// with more to do at each frame would.
const busy = BUSY;
if (busy > 0) {
  const hold = () => { const until = performance.now() + busy; while (performance.now() < until) {} requestAnimationFrame(hold); };
  requestAnimationFrame(hold);
}
"""


def page(rows, pitch, top, height, down, busy_ms=0.0):
    row = ("<div class='r'><b>Peer {0}</b><span>Older message {0}</span><i>12:{1:02d}</i></div>")
    body = "".join(row.format(n, n % 60) for n in range(1, rows + 1))
    return (
        "<!DOCTYPE html><html><head><meta charset='utf-8'><style>"
        "body{margin:0;background:#313338;color:#DBDEE1;font:15px -apple-system,'Segoe UI',Roboto,sans-serif}"
        f"#head{{height:{top}px;background:#2B2D31}}"
        f"#list{{height:{height}px;overflow-y:auto}}"
        f".r{{height:{pitch}px;box-sizing:border-box;padding:4px 16px;display:flex;gap:8px;align-items:center}}"
        ".r b{font-weight:600}.r i{margin-left:auto;font-size:12px;color:#949BA4}"
        f"</style></head><body><div id='head'></div><div id='list'>{body}</div>"
        f"<script>{CLIMB.replace('DOWN', 'true' if down else 'false').replace('BUSY', str(busy_ms))}</script>"
        "</body></html>"
    )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rows", type=int, required=True)
    parser.add_argument("--pitch", type=float, required=True)
    parser.add_argument("--top", type=float, default=51)
    parser.add_argument("--height", type=float, default=809)
    parser.add_argument("--compositing", choices=("never", "engine"), required=True)
    parser.add_argument("--down", action="store_true", help="wheeled down from the top, not up from the bottom")
    parser.add_argument("--no-smooth", action="store_true", help="the engine's smooth scrolling off")
    parser.add_argument("--busy-ms", type=float, default=0.0, help="script time held at each frame")
    parser.add_argument("--script", type=argparse.FileType("r", encoding="utf-8"),
                        help="a script run at the start of the page, as the program's user scripts are")
    args = parser.parse_args()

    window = Gtk.Window(title="Plain page")
    window.set_default_size(430, 920)
    window.connect("destroy", Gtk.main_quit)
    content = WebKit2.UserContentManager()
    if args.script:
        content.add_script(WebKit2.UserScript.new(args.script.read(), WebKit2.UserContentInjectedFrames.TOP_FRAME,
                                                  WebKit2.UserScriptInjectionTime.START, None, None))
    view = WebKit2.WebView.new_with_user_content_manager(content)
    if args.no_smooth:
        view.get_settings().set_enable_smooth_scrolling(False)
    if args.compositing == "never":
        view.get_settings().set_hardware_acceleration_policy(WebKit2.HardwareAccelerationPolicy.NEVER)

    def titled(*_):
        title = view.get_title() or ""
        if title == "ready":
            print("ready", flush=True)
        elif title.startswith("{"):
            print(json.dumps(json.loads(title)), flush=True)
            Gtk.main_quit()

    view.connect("notify::title", titled)
    window.add(view)
    window.show_all()
    view.load_html(page(args.rows, args.pitch, args.top, args.height, args.down, args.busy_ms), "http://plain.invalid/")
    GLib.timeout_add_seconds(900, Gtk.main_quit)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
