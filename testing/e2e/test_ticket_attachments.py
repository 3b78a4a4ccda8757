"""Ticket attachments in the real program: Settings → "Support Ticket" →
"New ticket", the composer's "+" → "Photo/Video" with a picture and "File"
with a PDF, each picked in the web engine's chooser and uploaded to the
stand-in's media service; the sent ticket's thread shows the picture inline
and the PDF as a chip. A reply attachment picked while the media service
fails shows "Waiting for connection" and goes out by itself once the
service is back."""

from selenium.webdriver.remote.file_detector import UselessFileDetector

from conftest import control, wait_for
from test_attach_menu import HOLD_CHOOSER, picture_png
from test_support_tickets import find, open_tickets, present, text_of


def small_pdf():
    return (b"%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
            b"trailer<</Root 1 0 R>>\n%%EOF\n")


def pick(run, composer, entry, path):
    """The composer's "+", then a menu tile, then `path` in the chooser."""
    run.script("document.querySelectorAll('input[type=file][data-held-chooser]').forEach(i => i.remove());")
    find(run, f'[data-ticket-attach="{composer}"]').click()
    wait_for(lambda: present(run, f'[data-ticket-attach-menu="{composer}"]'), what="the attachment menu")
    find(run, f'[data-ticket-attach-menu="{composer}"] [data-ticket-attach-entry="{entry}"]').click()
    held = "input[type=file][data-held-chooser]"
    wait_for(lambda: run.session.find_elements("css selector", held), what="the staging script's chooser")
    run.session.file_detector = UselessFileDetector()
    run.session.find_element("css selector", held).send_keys(str(path))


def strip_lines(run):
    return run.script(
        "return [...document.querySelectorAll('[data-ticket-staged-line]')].map(e => e.innerText);")


def test_ticket_and_reply_attachments(launch, home, stand_in, tmp_path):
    photo = tmp_path / "screen.png"
    photo.write_bytes(picture_png())
    pdf = tmp_path / "receipt.pdf"
    pdf.write_bytes(small_pdf())
    run = open_tickets(launch, home, stand_in)
    wait_for(lambda: present(run, "[data-tickets-new]"), what="the list's New ticket")
    find(run, "[data-tickets-new]").click()
    wait_for(lambda: text_of(run, "[data-tickets-title]") == "New ticket", what="the new-ticket screen")
    run.script(HOLD_CHOOSER)

    pick(run, "new", "Photo/Video", photo)
    # The second pick while the first may still upload: each has its own slot.
    wait_for(lambda: len(strip_lines(run)) == 1, what="the picture staged")
    pick(run, "new", "File", pdf)
    wait_for(lambda: len(strip_lines(run)) == 2 and not any("Uploading" in t for t in strip_lines(run)),
             timeout=60, what="both attachments uploaded")
    assert [line for line in strip_lines(run) if "B" not in line] == [], strip_lines(run)
    find(run, '[data-ticket-composer="new"] textarea').send_keys("The gift screen shows this error.")
    run.screenshot("ticket-attachments-staged")

    find(run, '[data-ticket-send="new"]').click()
    wait_for(lambda: present(run, "[data-ticket-row]"), what="the opened ticket listed")
    opened = stand_in.requests("accounts", "/v1/moderation/tickets")
    assert len(opened) == 1 and opened[0]["method"] == "POST"
    uploads = control(stand_in, "GET", "/state/media/uploads")
    assert len(uploads["stored"]) == 2, uploads

    find(run, "[data-ticket-row]").click()
    wait_for(lambda: present(run, '[data-ticket-attachment="image"]') and present(run, '[data-ticket-attachment="file"]'),
             what="the thread's attachments")
    assert "receipt.pdf" in text_of(run, '[data-ticket-attachment="file"]')
    wait_for(lambda: run.script(
        "const i = document.querySelector('[data-ticket-attachment=\"image\"]'); return i.complete && i.naturalWidth > 0;"),
        timeout=30, what="the picture shown")
    run.screenshot("ticket-attachments-thread")

    # The media service fails: the reply attachment waits for a connection.
    stand_in.add_fault({"service": "media", "path": "/v1/media/*", "status": 503})
    pick(run, "reply", "File", pdf)
    wait_for(lambda: (text_of(run, "[data-ticket-pending-status]") or "").endswith("Waiting for connection")
             and len(stand_in.requests("media", "/v1/media/presign")) > 0,
             timeout=60, what="the reply attachment waiting")
    run.screenshot("ticket-attachments-reply-waiting")
    control(stand_in, "DELETE", "/faults")
    wait_for(lambda: run.script("return document.querySelectorAll('[data-ticket-attachment=\"file\"]').length;") == 2,
             timeout=60, what="the reply attachment sent by itself")
    assert not present(run, "[data-ticket-pending]")
    ticket_id = text_of(run, "[data-tickets-title]").split("#")[1]
    replies = stand_in.requests("accounts", f"/v1/moderation/tickets/{ticket_id}/reply")
    assert len(replies) == 1, replies
    run.screenshot("ticket-attachments-reply-sent")
    assert run.close() == 0
