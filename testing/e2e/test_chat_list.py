"""The home chat list of the real program against the stand-in's seeded
account: the notes row first, then chats by their last activity; direct
messages from the peer of an older chat lift its row with an unread count,
and its time moves on by itself; a tap opens a direct chat or a group's
channels."""

import base64
import json
import re
import time

from conftest import FIXTURE, PROGRAM, control, control_get, seed_store, session_value, wait_for
from test_first_screens import click_tab, wait_screen

OWN = "tavikaccountid5"
SNOWFLAKE_EPOCH_MS = 1_704_067_200_000


def jwt_for(account):
    def part(value):
        return base64.urlsafe_b64encode(json.dumps(value).encode()).decode().rstrip("=")

    return ".".join((part({"alg": "none"}), part({"tavikaccountid": account}), "sig"))


def seeded(stand_in, home):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    return made


def rows(run):
    return run.script(
        "return Array.from(document.querySelectorAll('#chat-list-rows .chat-row')).map(r => ({"
        " id: r.dataset.chatId,"
        " title: r.querySelector('.chat-row-title').textContent,"
        " time_colour: r.querySelector('.chat-row-time').style.color,"
        " badge: (r.querySelector('.chat-row-avatar > div:last-child') || {}).textContent || ''}));"
    )


def row_ids(run):
    return [r["id"] for r in rows(run)]


def open_chats(run, made):
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    expected = ["self"] + [d["chat_id"] for d in reversed(made["dms"])]
    # The groups and direct chats arrive from the session's first pass.
    wait_for(lambda: all(i in row_ids(run) for i in expected + [g["id"] for g in made["groups"]]),
             timeout=30, what="every seeded chat")
    return expected


def sign_in_by_mail(run, stand_in, agree=True):
    """The e-mail link, resolved as a session of the account it lands by default
    (agree=False: the terms were agreed to already)."""
    wait_screen(run, "screen-sign-in")
    if agree:
        run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-email").send_keys("avery@tavik.test")
    run.session.find_element("id", "login-send").click()
    wait_for(lambda: run.has_element("login-code"), what="the code")
    attempt = control_get(stand_in, "state/sign-in/attempts")["attempts"][0]
    stand_in.put_state(f"sign-in/attempts/{attempt['attempt_id']}", {"status": "session"})
    wait_screen(run, "screen-home-feed")
    pass_preparation(run)


def pass_preparation(run):
    """A first sign-in shows the preparation page: its three steps, then Enter."""
    steps = "//button[normalize-space()='I Agree']"
    enter = "//button[normalize-space()='Enter']"
    wait_for(lambda: len(run.session.find_elements("xpath", steps)) == 3, what="the preparation steps")
    # One look per click: the page may redraw the steps between two looks.
    while buttons := run.session.find_elements("xpath", steps):
        buttons[0].click()
    # Read in the page in one look: the button may be drawn anew between a find and a read.
    wait_for(lambda: run.script("return [...document.querySelectorAll('button')]"
                                ".some(b => b.textContent.trim() === 'Enter' && !b.disabled);"),
             what="Enter enabled")
    run.session.find_element("xpath", enter).click()
    wait_for(lambda: not run.session.find_elements("xpath", enter), what="the preparation page to close")


def test_the_notes_lead_then_chats_by_activity_and_a_tap_opens_them(launch, stand_in):
    # What scripts/run seeds (--seed-account): the account the e-mail sign-in lands.
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    dms = list(reversed(made["dms"]))  # newest first
    # The direct chats' histories give their times; groups sort by their creation.
    # 12 minutes, 3 hours, a day, two days, three days, then the peers' groups
    # of five and six days; the groups arrive with the sync pass's group list,
    # which may land after the direct chats.
    expected = ["self", dms[0]["chat_id"], dms[1]["chat_id"], "grp-runners", dms[2]["chat_id"], "grp-garden",
                "grp-orchard", "grp-quiet"]
    wait_for(lambda: row_ids(run) == expected, timeout=30, what="the notes, then chats by last activity")
    shown = rows(run)
    assert shown[0]["title"] == "Self (Only You)"
    run.screenshot("chat-list-seeded")

    # The round button opens the view menu; Saved Messages lists the saved message.
    run.session.find_element("css selector", "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element("chat-list-view-menu")
    run.screenshot("chat-list-view-menu")
    run.session.find_element("id", "chat-list-view-saved").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.chat-list-saved-item').length;") == 1,
             timeout=20, what="the saved message")
    assert "Hello from Casey" in run.script("return document.getElementById('chat-list-saved').textContent;")
    run.screenshot("chat-list-saved")
    run.session.find_element("css selector", "#chat-list-top-bar > div:first-child > div:first-child > div").click()
    wait_for(lambda: not run.has_element("chat-list-saved"), what="the saved view to close")

    run.session.find_element("css selector", f".chat-row[data-chat-id='{dms[1]['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    assert run.script("return document.getElementById('screen-chat').dataset.chatId;") == dms[1]["chat_id"]
    assert dms[1]["name"] in run.script("return document.getElementById('screen-chat').textContent;")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")
    run.session.find_element("css selector", ".chat-row[data-chat-id='grp-garden']").click()
    wait_screen(run, "screen-channel-select")
    assert run.close() == 0


def message_frame(chat_id, author, body, n):
    ms = int(time.time() * 1000)
    return {"message": {"channelId": chat_id, "messageId": str(((ms - SNOWFLAKE_EPOCH_MS) << 22) | n),
                        "authorId": author, "authorSlug": "blake", "body": body}}


def started_with_realtime(launch, home, stand_in):
    """The seeded account in the fixture program, its realtime channel opened."""
    made = seeded(stand_in, home)
    run = launch(FIXTURE, "--app", env=stand_in.env)
    run.wait_text("store-ready", "ready")
    # The realtime channel's first sender, the user-state push, sends nothing
    # yet: the probe opens the channel as a first sender would.
    run.session.find_element("id", "open-realtime").click()
    run.script("document.getElementById('open-realtime').parentElement.parentElement.style.display = 'none';")
    return made, run


def time_of_row(run, n):
    return run.script("const r = document.querySelectorAll('#chat-list-rows .chat-row')[arguments[0]];"
                      " return r ? r.querySelector('.chat-row-time').textContent : null;", n)


def seconds_of(label):
    found = re.fullmatch(r"(\d+) seconds? ago", label or "")
    return int(found.group(1)) if found else None


def test_direct_messages_lift_an_older_chat_with_its_unread_count(launch, home, stand_in):
    made, run = started_with_realtime(launch, home, stand_in)
    oldest = made["dms"][0]
    open_chats(run, made)
    wait_for(lambda: [i for i in row_ids(run) if i.startswith("app-dm:")] == [d["chat_id"] for d in reversed(made["dms"])],
             timeout=30, what="direct chats by last message")
    assert row_ids(run).index(oldest["chat_id"]) > row_ids(run).index("grp-runners")
    wait_for(lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]), timeout=20,
             what="a realtime session")

    control(stand_in, "POST", "/realtime/send", {"frames": [
        message_frame(oldest["chat_id"], oldest["peer"], "Are you there?", 1),
        message_frame(oldest["chat_id"], oldest["peer"], "Coffee later?", 2),
    ]})
    wait_for(lambda: row_ids(run)[1] == oldest["chat_id"], timeout=20, what="the chat at the top")
    lifted = rows(run)[1]
    wait_for(lambda: rows(run)[1]["badge"] == "2", what="two unread")
    assert "accent" in rows(run)[1]["time_colour"], lifted
    assert row_ids(run)[0] == "self", "pinned notes stay first"
    run.screenshot("chat-list-unread-lifted")

    # With nothing else happening the row's time moves on, second by second.
    wait_for(lambda: seconds_of(time_of_row(run, 1)) is not None, what="the time in seconds")
    first = seconds_of(time_of_row(run, 1))
    wait_for(lambda: (seconds_of(time_of_row(run, 1)) or 0) >= first + 3, timeout=30,
             what=f"the time past {first} seconds")
    run.screenshot("chat-list-time-moves-on")

    control(stand_in, "POST", "/realtime/send", {"frames": [
        message_frame(oldest["chat_id"], oldest["peer"], "Hello?", 3)]})
    wait_for(lambda: rows(run)[1]["badge"] == "3", what="three unread")
    assert run.close() == 0


def preview_of(run, chat_id):
    return run.script(
        "const r = document.querySelector(\".chat-row[data-chat-id='\" + arguments[0] + \"']\");"
        " return r ? r.querySelector('.chat-row-preview').textContent : null;", chat_id)


def test_a_group_message_lifts_its_row_with_the_text_and_the_unread_mark(launch, home, stand_in):
    made, run = started_with_realtime(launch, home, stand_in)
    open_chats(run, made)
    # The garden's channel list, opened once, keeps its channels on this device.
    run.session.find_element("css selector", ".chat-row[data-chat-id='grp-garden']").click()
    wait_screen(run, "screen-channel-select")
    wait_for(lambda: run.script("return document.querySelectorAll('#screen-channel-select .channel-row').length;") >= 4,
             timeout=30, what="the garden's channels")
    run.session.find_element("css selector", "#screen-channel-select .rail-back").click()
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: "grp-garden" in row_ids(run), timeout=20, what="the garden's row")
    assert row_ids(run).index("grp-garden") > 1, row_ids(run)
    assert "accent" not in rows(run)[row_ids(run).index("grp-garden")]["time_colour"]
    wait_for(lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]), timeout=20,
             what="a realtime session")

    general = next(c["channel_uuid"] for c in control(stand_in, "GET", "/state/groups/grp-garden/channels")["channels"]
                   if c["name"] == "general")
    ms = int(time.time() * 1000)
    message_id = ((ms - SNOWFLAKE_EPOCH_MS) << 22) | 1
    body = "Who brought the tomato seedlings?"
    # What the service sends a member: the message on its channel, and the group's new preview.
    control(stand_in, "POST", "/realtime/send", {"frames": [
        {"message": {"channelId": general, "messageId": str(message_id), "authorId": "tavikaccountid9001",
                     "authorSlug": "blake", "body": body}},
        {"groupChannelPreviewChanged": {"groupId": "grp-garden", "authorizationEpoch": "1", "channelId": general,
                                        "channelRevision": "1", "messageId": str(message_id),
                                        "authorId": "tavikaccountid9001", "body": body, "msgKind": "text",
                                        "ts": str(ms)}},
    ]})
    wait_for(lambda: row_ids(run)[1] == "grp-garden", timeout=20, what="the garden's row at the top")
    assert row_ids(run)[0] == "self", "pinned notes stay first"
    wait_for(lambda: body in (preview_of(run, "grp-garden") or ""), what="the message as the row's preview")
    wait_for(lambda: "accent" in rows(run)[1]["time_colour"], what="the row marked unread")
    run.screenshot("chat-list-group-message-lifted")
    assert run.close() == 0


# The list draws the rows around the reader's place, spacers standing for the rest: each call moves it on a
# screen, from its end back to its top.
_TOWARDS_MORE_ROWS = (
    "const l = document.getElementById('chat-list-scroll');"
    "if (l) l.scrollTop = l.scrollTop + l.clientHeight >= l.scrollHeight - 1 ? 0 : l.scrollTop + l.clientHeight;"
)


def row_laid_out(run, selector):
    """Whether a row matching `selector` is drawn; if not, moves the list on a screen."""
    return run.script("if (document.querySelector(arguments[0])) return true;" + _TOWARDS_MORE_ROWS +
                      "return false;", selector)


def rows_laid_out(run, count):
    """Whether the list holds more than `count` rows: those drawn and those its spacers stand for."""
    return run.script(
        "const drawn = document.querySelectorAll('#chat-list-rows .chat-row').length;"
        "const spaced = Array.from(document.querySelectorAll('#chat-list-rows [data-chat-list-spacer]'))"
        "  .reduce((n, s) => n + Number(s.dataset.rows || 0), 0);"
        "return drawn + spaced > arguments[0];", count)
