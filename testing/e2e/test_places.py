"""A place shared from the attach menu, as the chat shows it: the location
sheet's preview draws the stand-in's map of the place, and the sent place's
row shows the link with its embedded map (the stand-in's drawn map of the
same coordinates) and the buttons that open it; in a direct chat and in a
group channel alike."""

import json

from conftest import control, wait_for
from test_attach_menu import open_attach_menu, open_chat
from test_channel_select import garden_by_mail
from test_group_panel import open_channel

CHOICE = "//*[@id='action-confirm']//button[text()='Send approximate location']"
COORDINATES = "-33.868800,151.209300"


def answer_sydney(stand_in):
    control(stand_in, "PUT", "/state/ip-location", {"answers": [
        {"json": {"success": True, "latitude": -33.8688, "longitude": 151.2093}},
        {"status": 503}, {"status": 503}, {"status": 503}, {"status": 503}]})


def embeds_asked(stand_in):
    return control(stand_in, "GET", "/state/embeds")["asked"]


def share_place(run, stand_in, shot):
    """The attach menu's Location, its sheet with the previewed map, then the
    approximate place sent; answers the sent link."""
    open_attach_menu(run)
    run.session.find_element("css selector", "[data-attach-entry='Location']").click()
    wait_for(lambda: run.session.find_elements("xpath", CHOICE), timeout=30, what="the location sheet")
    wait_for(lambda: any(a.startswith("/maps?q=") and "output=embed" in a for a in embeds_asked(stand_in)),
             timeout=20, what="the sheet's map of the place")
    run.screenshot(f"{shot}-sheet")
    run.session.find_element("xpath", CHOICE).click()
    embed_host = json.load(open(stand_in.info["config_file"]))["maps"]["embed_host"]
    return f"https://{embed_host}/maps?q={COORDINATES}"


def expect_place_row(run, stand_in, link, shot):
    """The sent place's row: its link, its map frame loaded from the embed
    page of the same place, and the buttons."""
    frame = "#chat-messages-scroll [data-msg-id] iframe[id^='gmap-embed-']"
    # Asked by script: a handle to an element the next render replaces goes stale on the way.
    wait_for(lambda: run.read("return !!document.querySelector(arguments[0]);", frame), timeout=20,
             what="the place's map frame")
    row = run.script(f"""
        const f = document.querySelector("{frame}");
        const r = f.closest('[data-msg-id]');
        return {{src: f.getAttribute('data-src'), title: f.title,
                 anchors: [...r.querySelectorAll('a')].map(a => a.getAttribute('href')),
                 buttons: [...r.querySelectorAll('[data-link-actions] button')].map(b => b.textContent)}};""")
    assert "/maps/embed/v1/place?" in row["src"] and f"q={COORDINATES}" in row["src"], row
    assert row["title"] == "Google Map", row
    assert link in row["anchors"], row
    assert row["buttons"][:3] == ["Our Browser", "Browser", "Open With"], row
    wait_for(lambda: any(a.startswith("/maps/embed/v1/place?") and f"q={COORDINATES}" in a
                         for a in embeds_asked(stand_in)), timeout=20, what="the row's map loaded")
    run.screenshot(shot)


def test_a_place_sent_in_a_direct_chat_shows_its_map(launch, home, stand_in):
    answer_sydney(stand_in)
    run = open_chat(launch, home, stand_in)
    link = share_place(run, stand_in, "place-direct")
    sent = wait_for(lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], what="the sent place")
    assert [m["body"] for m in sent] == [link]
    expect_place_row(run, stand_in, link, "place-direct-row")
    assert run.close() == 0


def test_a_place_sent_in_a_group_channel_shows_its_map(launch, stand_in):
    answer_sydney(stand_in)
    run, _ = garden_by_mail(launch, stand_in)
    open_channel(run, "general")
    run.wait_element("chat-composer-input")
    link = share_place(run, stand_in, "place-channel")
    wait_for(lambda: [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"]
                      if m["body"] == link], what="the sent place")
    expect_place_row(run, stand_in, link, "place-channel-row")
    assert run.close() == 0
