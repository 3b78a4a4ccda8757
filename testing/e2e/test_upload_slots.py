"""Uploads that run at once in the real program, each with its own slot in
the page: a second chat file picked while the first is still uploading opens
its chooser and is sent as well, and a chat attachment and a support-ticket
attachment uploading together both land, each with its own bytes. The
stand-in holds one upload's request back, so the other is picked, prepared
and parked while it waits."""

import json

from conftest import click_settled, control, wait_for
from test_attach_menu import CHAT, HOLD_CHOOSER, choose_in_chooser, open_attach_menu, open_chat
from test_first_screens import click_tab
from test_support_tickets import find, present, text_of
from test_ticket_attachments import pick, strip_lines


def sent_bodies(stand_in):
    return [m["body"] for m in control(stand_in, "GET", "/state/sent-messages")["messages"]]


def media_requests(stand_in, method, prefix):
    return [r for r in control(stand_in, "GET", "/requests?service=media")["requests"]
            if r["method"] == method and r["path"].startswith(prefix)]


def pick_chat_file(run, path):
    run.script("document.querySelectorAll('input[type=file][data-held-chooser]').forEach(i => i.remove());")
    open_attach_menu(run)
    run.session.find_element("css selector", "[data-attach-entry='File']").click()
    choose_in_chooser(run, path)


def test_a_second_file_picked_while_the_first_uploads_is_sent(launch, home, stand_in, tmp_path):
    first = tmp_path / "first.pdf"
    first.write_bytes(b"%PDF-1.4\n% the first file\n" + bytes(range(256)) * 64)
    second = tmp_path / "second.pdf"
    second.write_bytes(b"%PDF-1.4\n% the second file\n" + bytes(range(255, -1, -1)) * 64)
    run = open_chat(launch, home, stand_in)
    run.script(HOLD_CHOOSER)
    # The first file's PUT is held at the stand-in for a while.
    stand_in.add_fault({"service": "media", "method": "PUT", "path": "/v1/media/proxy-put/*", "action": "delay",
                        "delay_ms": 6000, "count": 1})

    pick_chat_file(run, first)
    wait_for(lambda: media_requests(stand_in, "PUT", "/v1/media/proxy-put/"), timeout=30,
             what="the first file's PUT under way")
    pick_chat_file(run, second)
    wait_for(lambda: len(sent_bodies(stand_in)) == 2, timeout=60, what="both files' messages")
    bodies = sent_bodies(stand_in)
    assert "|first.pdf|" in bodies[0] and "|second.pdf|" in bodies[1], bodies
    stored = control(stand_in, "GET", "/state/media/uploads")["stored"]
    assert sorted(s["size"] for s in stored) == sorted([first.stat().st_size, second.stat().st_size]), stored
    wait_for(lambda: run.script(
        "return document.querySelectorAll('#chat-messages-scroll [data-pending-media]').length;") == 0,
        timeout=30, what="both placeholders replaced by the sent files")
    run.screenshot("upload-slots-second-pick-sent")
    assert run.close() == 0


def test_a_chat_and_a_ticket_attachment_upload_at_once(launch, home, stand_in, tmp_path):
    chat_file = tmp_path / "chat.pdf"
    chat_file.write_bytes(b"%PDF-1.4\n% for the chat\n" + bytes(range(256)) * 32)
    ticket_file = tmp_path / "ticket.pdf"
    ticket_file.write_bytes(b"%PDF-1.4\n% for the ticket\n" + bytes(range(256)) * 48)
    stand_in.put_state("tickets/e2e-token", {"tickets": []})
    run = open_chat(launch, home, stand_in)
    run.script(HOLD_CHOOSER)
    # The chat file's presign is held (within the program's 15 s limit on a
    # request): its bytes wait parked in the page while the ticket's are
    # prepared and parked beside them.
    stand_in.add_fault({"service": "media", "method": "POST", "path": "/v1/media/presign", "action": "delay",
                        "delay_ms": 10000, "count": 1})
    pick_chat_file(run, chat_file)
    wait_for(lambda: stand_in.requests("media", "/v1/media/presign"), timeout=30, what="the chat file's presign")

    run.session.find_element("css selector", "#chat-back").click()
    click_tab(run, 3)
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")
    click_settled(run, find(run, '[data-app-test="settings-footer-support-ticket"]'))
    wait_for(lambda: present(run, "[data-tickets-new]"), what="the list's New ticket")
    find(run, "[data-tickets-new]").click()
    wait_for(lambda: text_of(run, "[data-tickets-title]") == "New ticket", what="the new-ticket screen")
    run.script(HOLD_CHOOSER)
    pick(run, "new", "File", ticket_file)
    wait_for(lambda: len(strip_lines(run)) == 1 and not any("Uploading" in t for t in strip_lines(run)),
             timeout=60, what="the ticket attachment uploaded")
    assert not any("failed" in t.lower() or "Waiting" in t for t in strip_lines(run)), strip_lines(run)
    run.screenshot("upload-slots-ticket-beside-chat")

    wait_for(lambda: len(sent_bodies(stand_in)) == 1, timeout=60, what="the chat file's message")
    assert "|chat.pdf|" in sent_bodies(stand_in)[0]
    media_host = json.load(open(stand_in.info["config_file"]))["services"]["media_host"]
    assert sent_bodies(stand_in)[0].startswith(f"[file:https://{media_host}/v1/media/blob/generations/")
    stored = control(stand_in, "GET", "/state/media/uploads")["stored"]
    assert sorted(s["size"] for s in stored) == sorted([chat_file.stat().st_size, ticket_file.stat().st_size]), stored
    sent = control(stand_in, "GET", "/state/sent-messages")["messages"]
    assert sent[0]["channel_id"] == CHAT
    # Each file was prepared, presigned and PUT once: neither upload lost its
    # bytes to the other and had to start again.
    assert len(media_requests(stand_in, "POST", "/v1/media/presign")) == 2
    assert len(media_requests(stand_in, "PUT", "/v1/media/proxy-put/")) == 2
    assert run.close() == 0
