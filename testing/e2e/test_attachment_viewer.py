"""Attachments in the real program, in the stand-in's "Media demo" chat: the
picture shows from the media cache, videos and audio get their players,
files their chips, the AV1 clip its canvas player; a tap opens the in-window viewer, which draws the PDF's
pages on an origin of its own (the report's Chinese text too, through pdf.js's character maps), finds in
them, selects their text, zooms, turns pages and hands the document's link to the browser; a workbook as a
table, a ZIP's entries and a Word document converted to PDF,
saves the whole file or one entry into TAVIK_DOWNLOAD_DIR, and closes on a
tap outside its panel."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from conftest import PROGRAM, control, seed_store, session_value, wait_for
from test_chat_list import jwt_for, open_chats
from test_login_screen import register_fake_browser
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


PDF_FRAME = "[data-viewer-view='pdf']"

# Dark pixels of the PDF page's first drawn canvas, or None while none is
# drawn; with a box (left, top, right, bottom as fractions of the page) only
# those inside it. Run inside the PDF frame.
DARK_PIXELS = """
const canvas = document.querySelector('.page canvas');
if (!canvas || !canvas.width) return null;
const box = arguments[0] || [0, 0, 1, 1];
const x = Math.floor(box[0] * canvas.width), y = Math.floor(box[1] * canvas.height);
const w = Math.max(1, Math.floor((box[2] - box[0]) * canvas.width));
const h = Math.max(1, Math.floor((box[3] - box[1]) * canvas.height));
const data = canvas.getContext('2d').getImageData(x, y, w, h).data;
let dark = 0;
for (let i = 0; i < data.length; i += 4) if (data[i + 3] > 0 && data[i] + data[i + 1] + data[i + 2] < 600) dark++;
return dark;
"""
# Where the report's Chinese line lies on its first page (points 40..160 across,
# 630..670 up a 612 x 792 page).
CJK_LINE = [40 / 612, (792 - 670) / 792, 160 / 612, (792 - 630) / 792]


class InPdfFrame:
    """Runs the block inside the viewer's PDF frame (an origin of its own,
    out of the window page's reach), then back in the window's page."""

    def __init__(self, run):
        self.run = run

    def __enter__(self):
        frame = self.run.session.find_element("css selector", PDF_FRAME)
        self.run.session.switch_to.frame(frame)
        return self.run

    def __exit__(self, *exc):
        self.run.session.switch_to.default_content()


def pdf_pages_drawn(run, timeout=40):
    """Waits until the viewer's PDF page has drawn its first page with text on it."""
    with InPdfFrame(run):
        wait_for(lambda: (run.script(DARK_PIXELS) or 0) > 50, timeout=timeout, what="a drawn PDF page")


def in_frame(run, selector, script="return e && e.textContent;"):
    return run.script(f"const e = document.querySelector(arguments[0]); {script}", selector)


def type_into(run, element, text):
    """Types into a field of the PDF frame as the user does: a click puts the
    caret there, then the keys. (WebDriver's element typing finds the frame's
    fields "not focusable".)"""
    element.click()
    run.script("arguments[0].select();", element)
    ActionChains(run.session).send_keys(text).perform()


def check_the_report(run, opened):
    """The report's pages with their Chinese text, drawn and found; its text
    selected; zoom, page bar and its link."""
    assert run.script(f"return document.querySelector(\"{PDF_FRAME}\").contentDocument;") is None, \
        "the PDF frame is not of the window's origin"
    with InPdfFrame(run):
        assert run.script("return location.origin;") == "veltra://pdf-viewer"
        wait_for(lambda: (run.script(DARK_PIXELS, CJK_LINE) or 0) > 100, timeout=30,
                 what="the Chinese line drawn")
        wait_for(lambda: "会议纪要" in (in_frame(run, ".page[data-page-number='1'] .textLayer") or ""),
                 timeout=30, what="the Chinese text in the text layer")
        assert in_frame(run, "[data-pdf-page-count]") == "of 2"

        # Find: the Chinese words, highlighted where they stand.
        find = run.session.find_element("css selector", "[data-pdf-find]")
        type_into(run, find, "会议")
        wait_for(lambda: in_frame(run, "[data-pdf-find-result]") == "1 of 1", what="the match of 会议")
        wait_for(lambda: "会议" in (in_frame(run, ".textLayer .highlight") or ""), what="the match highlighted")
        run.screenshot("attachments-viewer-pdf-find")
        type_into(run, find, "第二页")
        wait_for(lambda: in_frame(run, "[data-pdf-find-result]") == "1 of 1", what="the match on page 2")
        wait_for(lambda: run.script("return document.querySelector('[data-pdf-page-number]').value;") == "2",
                 what="the page bar on page 2")
        type_into(run, find, "不在")
        wait_for(lambda: in_frame(run, "[data-pdf-find-result]") == "No matches", what="no match")

        # The page bar: back to page 1 by its number.
        page = run.session.find_element("css selector", "[data-pdf-page-number]")
        type_into(run, page, "1" + Keys.ENTER)
        where = ("const c = document.getElementById('pages');"
                 "const two = document.querySelector(\".page[data-page-number='2']\");"
                 "return c.scrollTop < two.offsetTop / 2;")
        wait_for(lambda: run.script(where), what="page 1 in view")
        assert in_frame(run, "[data-pdf-page-number]", "return e.value;") == "1"

        # Selecting the text with the pointer gives the document's own characters.
        spans = run.session.find_elements("css selector", ".page[data-page-number='1'] .textLayer span")
        line = next(s for s in spans if "会议纪要" in s.text)
        width = line.size["width"]
        ActionChains(run.session).move_to_element_with_offset(line, -width // 2 + 2, 0).click_and_hold() \
            .move_to_element_with_offset(line, width // 2 - 2, 0).release().perform()
        wait_for(lambda: "会议纪" in (run.script("return String(getSelection());") or ""),
                 what="the Chinese text selected")

        # Zoom in and back to the page's width.
        level = in_frame(run, "[data-pdf-zoom-level]")
        run.session.find_element("css selector", "[data-pdf-zoom-in]").click()
        wait_for(lambda: in_frame(run, "[data-pdf-zoom-level]") != level, what="the zoom level to change")
        assert int(in_frame(run, "[data-pdf-zoom-level]").rstrip("%")) > int(level.rstrip("%"))
        run.session.find_element("css selector", "[data-pdf-fit-width]").click()
        wait_for(lambda: in_frame(run, "[data-pdf-zoom-level]") == level, what="the page's width again")

        # The document's link goes to the browser, and the viewer stays.
        # (Once the page is drawn again at its new scale.)
        link = wait_for(lambda: run.script(
            "return Array.from(document.querySelectorAll(\".annotationLayer a[href='https://example.com/agenda']\"))"
            ".find(a => a.getBoundingClientRect().width > 0);"), timeout=20, what="the link")
        ActionChains(run.session).move_to_element(link).click().perform()
    wait_for(lambda: opened.exists() and "https://example.com/agenda" in opened.read_text(), timeout=20,
             what="the link handed to the browser")
    assert run.script(f"return !!document.querySelector(\"{PDF_FRAME}\");")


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
    opened = tmp_path / "opened.txt"
    register_fake_browser(home, stand_in, f"--record {opened}")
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
    # The MP4, the WebM and the AV1 clip, each a poster until played.
    assert kinds.count("video") == 3 and kinds.count("audio") == 1, kinds
    assert kinds.count("file") == 5 and kinds.count("tile") == 0, kinds
    canvases = "return document.querySelectorAll(arguments[0] + ' [data-av1-player] canvas').length;"
    assert run.script(canvases, SCROLL) == 0
    run.session.find_element("css selector", f"{SCROLL} [data-clip-poster][title='moving.tva1']").click()
    wait_for(lambda: run.script(canvases, SCROLL) == 1, what="the AV1 clip's canvas player")
    # Clips are posters (no player) until played; played, the engine's
    # GStreamer reads both the MP4 (H.264/AAC) and the WebM (VP8/Vorbis).
    video_widths = ("return Array.from(document.querySelectorAll(arguments[0] + \" video[data-attachment='video']\"))"
                    ".map(v => v.videoWidth);")
    assert run.script(video_widths, SCROLL) == []
    posters = f"{SCROLL} [data-clip-poster]"
    for left in (1, 0):
        # The first poster may sit above the list's top edge: bring it into
        # the middle of the list before the click.
        poster = run.session.find_elements("css selector", posters)[0]
        run.script("arguments[0].scrollIntoView({block: 'center'});", poster)
        poster.click()
        wait_for(lambda left=left: len(run.session.find_elements("css selector", posters)) == left,
                 what="the clip played in place of its poster")
    try:
        wait_for(lambda: (lambda widths: len(widths) == 2 and all(widths))(run.script(video_widths, SCROLL)),
                 timeout=60, what="both videos' pictures")
    except AssertionError as e:
        states = run.script("return Array.from(document.querySelectorAll(arguments[0] + \" video\"))"
                            ".map(v => [v.readyState, v.networkState, v.error && v.error.code, v.videoWidth,"
                            " v.src.slice(0, 40)]);", SCROLL)
        raise AssertionError(f"{e}: (readyState, networkState, error, width, src) {states}") from None
    assert run.script(video_widths, SCROLL)[1] == 160
    run.screenshot("attachments-media-demo")

    open_attachment(run, "report.pdf")
    view_shown(run, "pdf")
    src = run.script("return document.querySelector(\"[data-viewer-view='pdf']\").getAttribute('src');")
    assert src.startswith("veltra://pdf-viewer/viewer.html?file=https%3A%2F%2F") and "%2Fv1%2Fmedia%2Fblob%2F" in src
    # The engine's own PDF viewer shows a grey page here: ours draws the pages.
    pdf_pages_drawn(run)
    run.screenshot("attachments-viewer-pdf")
    check_the_report(run, opened)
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
