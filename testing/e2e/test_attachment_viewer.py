"""Attachments in the real program, in the stand-in's "Media demo" chat: the
picture shows from the media cache, videos and audio get their players,
files their chips, the AV1 clip its canvas player; a tap opens the in-window viewer, which draws the PDF's
pages, a workbook as a table, a ZIP's entries and a Word document converted to PDF,
saves the whole file or one entry into TAVIK_DOWNLOAD_DIR, and closes on a
tap outside its panel."""

from conftest import PROGRAM, control, seed_store, session_value, wait_for
from test_chat_list import jwt_for, open_chats
from test_file_viewer_scripts import saved
from test_first_screens import wait_screen

OWN = "tavikaccountid5"
SCROLL = "#chat-messages-scroll"


def open_attachment(run, name):
    """Taps the chip or picture of the attachment named `name`."""
    run.script(
        "const hit = Array.from(document.querySelectorAll(arguments[0] + ' [data-attachment]'))"
        ".find(e => e.textContent.includes(arguments[1]) || e.getAttribute('alt') === arguments[1]);"
        " hit.scrollIntoView(); hit.click();",
        SCROLL, name)
    wait_for(lambda: run.script(
        "const t = document.querySelector('[data-viewer-title]'); return t && t.textContent;") == name,
        timeout=20, what=f"the viewer on {name}")


def view_shown(run, kind, timeout=30):
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);", f"[data-viewer-view='{kind}']"),
             timeout=timeout, what=f"the {kind} view")


# Dark pixels of the PDF page's first drawn canvas (its text), or None while
# none is drawn. The frame shares the window's origin, so the test reads it.
DARK_PIXELS = """
const frame = document.querySelector("[data-viewer-view='pdf']");
const canvas = frame && frame.contentDocument && frame.contentDocument.querySelector('canvas[data-pdf-drawn]');
if (!canvas) return null;
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let dark = 0;
for (let i = 0; i < data.length; i += 4) if (data[i + 3] > 0 && data[i] + data[i + 1] + data[i + 2] < 600) dark++;
return dark;
"""


def pdf_pages_drawn(run, timeout=40):
    """Waits until the viewer's PDF page has drawn its first page with text on it."""
    wait_for(lambda: (run.script(DARK_PIXELS) or 0) > 50, timeout=timeout, what="a drawn PDF page")


def tap_outside_panel(run):
    # The top edge of the window lies on the dark backdrop, outside the panel.
    run.script("document.elementFromPoint(215, 4).click();")
    wait_for(lambda: not run.script("return !!document.querySelector('[data-modal=\"file-viewer\"]');"),
             what="the viewer closed")


def test_media_demo_shows_each_attachment_and_opens_files_in_the_viewer(launch, home, stand_in, tmp_path):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}", {"media_demo": True})
    demo = made["media_demo"]
    downloads = tmp_path / "Downloads"
    downloads.mkdir()
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env={**stand_in.env, "TAVIK_DOWNLOAD_DIR": str(downloads)})
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);",
                                f".chat-row[data-chat-id='{demo['chat_id']}']"), timeout=30, what="the Media demo row")
    run.session.find_element("css selector", f".chat-row[data-chat-id='{demo['chat_id']}']").click()
    wait_screen(run, "screen-chat")

    picture = f"{SCROLL} img[data-attachment='picture']"
    wait_for(lambda: (run.script("const e = document.querySelector(arguments[0]); return e && e.src;", picture)
                      or "").startswith("blob:"), timeout=40, what="the picture from the media cache")
    kinds = run.script(
        "return Array.from(document.querySelectorAll(arguments[0] + ' [data-attachment]'))"
        ".map(e => e.getAttribute('data-attachment'));", SCROLL)
    assert kinds.count("video") == 2 and kinds.count("audio") == 1, kinds
    assert kinds.count("file") == 5 and kinds.count("tile") == 0, kinds
    assert run.script("return document.querySelectorAll(arguments[0] + ' [data-av1-player] canvas').length;",
                      SCROLL) == 1
    # Clips are posters (no player) until played; played, the engine's
    # GStreamer reads both the MP4 (H.264/AAC) and the WebM (VP8/Vorbis).
    video_widths = ("return Array.from(document.querySelectorAll(arguments[0] + \" video[data-attachment='video']\"))"
                    ".map(v => v.videoWidth);")
    assert run.script(video_widths, SCROLL) == []
    for poster in run.session.find_elements("css selector", f"{SCROLL} [data-clip-poster]"):
        poster.click()
    wait_for(lambda: (lambda widths: len(widths) == 2 and all(widths))(run.script(video_widths, SCROLL)), timeout=40,
             what="both videos' pictures")
    assert run.script(video_widths, SCROLL)[1] == 160
    run.screenshot("attachments-media-demo")

    open_attachment(run, "report.pdf")
    view_shown(run, "pdf")
    src = run.script("return document.querySelector(\"[data-viewer-view='pdf']\").getAttribute('src');")
    assert src.startswith("/pdfjs/viewer.html?file=https%3A%2F%2F") and "%2Fv1%2Fmedia%2Fblob%2F" in src, src
    # The engine's own PDF viewer shows a grey page here: ours draws the pages.
    pdf_pages_drawn(run)
    run.screenshot("attachments-viewer-pdf")
    run.script("document.querySelector(\"[data-modal='file-viewer'] [title='Download']\").click();")
    assert saved(downloads, "report.pdf").startswith(b"%PDF-")
    tap_outside_panel(run)

    open_attachment(run, "beds.xlsx")
    view_shown(run, "table")
    assert "Kale" in run.script("return document.querySelector(\"[data-viewer-view='table']\").textContent;")
    run.screenshot("attachments-viewer-table")
    tap_outside_panel(run)

    open_attachment(run, "bundle.zip")
    view_shown(run, "archive")
    assert run.script("return document.querySelector(\"[data-viewer-view='archive']\").textContent;").startswith(
        "2 files")
    run.screenshot("attachments-viewer-archive")
    run.script("document.querySelector(\"[data-archive-entry='notes.txt']\").click();")
    assert saved(downloads, "notes.txt") == b"Seeds to swap on Saturday.\n"
    tap_outside_panel(run)

    open_attachment(run, "minutes.docx")
    view_shown(run, "pdf", timeout=60)
    pdf_pages_drawn(run)
    run.screenshot("attachments-viewer-converted")
    tap_outside_panel(run)
    assert run.close() == 0
