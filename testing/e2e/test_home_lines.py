"""The Home feed's lines in the real program against the stand-in's demo
account: each line shows its message as the chat does (a sticker, a picture,
a GIF, a call line, a link alone) under a header that names who wrote it,
never a marker; a thumbs-up given on a Home line reaches the service under
the line's own chat and message."""

import json
import time

from conftest import PROGRAM, control, proto_record, seed_store, session_value, wait_for
from test_chat_list import jwt_for
from test_first_screens import wait_screen
from test_message_menu import hold, shown

OWN = "tavikaccountid5"
FEED = "#chat-messages-scroll .home-feed-line"
LINK = "https://garden.example/only-a-link"
SNOWFLAKE_EPOCH_MS = 1_704_067_200_000
# What only a marker shown as text would put into a line.
MARKERS = ["__APP_STICKER__", "[file:", "[app-gif]", "[app-call:", "|image/png|", "happy_cat|"]


def snowflake(unix_ms, low=0):
    return ((unix_ms - SNOWFLAKE_EPOCH_MS) << 22) | low


def in_feed(run, selector):
    return run.script(
        "return Array.from(document.querySelectorAll(arguments[0])).map(e => e.textContent);", f"{FEED} {selector}")


def start_on_home(launch, home, stand_in):
    """The demo account signed in; Drew Lane's newest message is a link alone."""
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    drew = made["dms"][2]
    stand_in.put_state(f"history/{drew['chat_id']}", {"rows": [
        {"message_id": snowflake(int(time.time() * 1000) - 60_000, 1), "author_id": drew["peer"], "body": LINK}]})
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    return run, made


def test_home_lines_show_each_message_as_its_chat_does(launch, home, stand_in):
    run, _ = start_on_home(launch, home, stand_in)
    kinds = ["[data-sticker]", "[data-gif]", "[data-call-row]", "[data-attachments]"]
    wait_for(lambda: all(in_feed(run, kind) for kind in kinds), timeout=30, what="a sticker, a GIF, a call and a picture")
    # The link's body also holds its open-with choices.
    wait_for(lambda: any(b.startswith(LINK) for b in in_feed(run, "[data-body]")), timeout=30,
             what="the link alone, whole")

    assert in_feed(run, "[data-sticker-name]") == ["happy cat"], in_feed(run, "[data-sticker-name]")
    assert in_feed(run, "[data-gif-title]") == ["Dancing cat"]
    assert any("01:15" in line for line in in_feed(run, "[data-call-line]")), in_feed(run, "[data-call-line]")
    # A group call line names the caller, not the line's header.
    calls = in_feed(run, "[data-group-call-row]")
    assert calls and all(c.startswith("Casey Moor has started") for c in calls), calls
    lines = "\n".join(in_feed(run, ""))
    for marker in MARKERS:
        assert marker not in lines, (marker, lines)
    names = in_feed(run, "[data-sender-name]")
    assert any(n.startswith("Casey Moor") and "direct messaged you" in n for n in names), names
    assert any(n.startswith("Drew Lane") for n in names), names
    run.screenshot("home-lines-as-in-chat")
    assert run.close() == 0


def test_a_thumbs_up_on_a_home_line_reaches_the_service(launch, home, stand_in):
    run, made = start_on_home(launch, home, stand_in)
    casey = made["dms"][1]
    sticker = f"{FEED}:has([data-sticker])"
    wait_for(lambda: shown(run, sticker), timeout=30, what="Casey's sticker on Home")
    row = shown(run, sticker)[0]
    server_id = int(row.get_attribute("data-server-msg-id"))
    run.script("arguments[0].scrollIntoView({block: 'center'});", row)
    hold(run, row)
    wait_for(lambda: shown(run, "[data-app-test='message-menu']"), what="the message menu")
    run.session.find_element("css selector", "[data-menu-reaction='1F44D']").click()
    posts = wait_for(
        lambda: [r for r in stand_in.requests("chat_api", "/v1/me/reactions") if r["method"] == "POST"],
        what="the reaction request",
    )
    assert json.loads(posts[0]["body_text"]) == {
        "chat_id": casey["chat_id"], "message_snowflake": server_id, "emoji": "👍"}
    # The sticker's own id in the demo's history (the tenth of Casey's bodies,
    # 37 s before Casey's last message).
    assert server_id == snowflake(casey["last_ms"] - 37_000, 29)
    run.screenshot("home-line-thumbs-up")
    assert run.close() == 0


def test_a_groups_posts_name_their_channel_and_skip_channels_that_cannot_be_opened(launch, home, stand_in):
    """Orchard Keepers holds the same words in four of its channels, one of
    them archived. Home shows one line per post of the three channels the user
    can open, each naming its channel, none claiming a mention."""
    question = "Anyone up for Saturday?"
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    now = int(time.time())
    orchard = sum(map(ord, "grp-orchard"))
    # The same words newly cached in Orchard's first four channels (the
    # stand-in's channel ids: welcome-lobby, general, announcements and the
    # archived old-news), as its channels' fetches leave them.
    cached = {
        f"app.chat.messages.{index + 1:08x}-0000-4000-8000-{orchard:012x}": proto_record({
            1: (now + 10 * 86_400) * 1000,  # expires_at_ms
            2: [proto_record({1: 1, 2: question, 11: now - 60 + index, 14: "tavikaccountid9003",
                              16: snowflake((now - 60 + index) * 1000, index)})],
        })
        for index in range(4)
    }
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN)), **cached})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    def orchard_headers():
        lines = run.script(
            "return Array.from(document.querySelectorAll(arguments[0])).map(e => ["
            "(e.querySelector('[data-sender-name]') || {}).textContent || '',"
            " (e.querySelector('[data-body]') || {}).textContent || '']);", FEED)
        return sorted(h for h, b in lines if "Orchard Keepers" in h and b.startswith(question))

    def channels():
        return sorted(h.split(" #", 1)[-1] for h in orchard_headers())

    # Lines come as the group's channels are listed: wait for all three.
    expected = ["Welcome Lobby", "announcements", "general"]
    try:
        wait_for(lambda: channels() == expected, timeout=30, what="one post per openable channel of Orchard Keepers")
    except AssertionError:
        assert channels() == expected, orchard_headers()
    headers = orchard_headers()
    assert all("posted in Orchard Keepers #" in h for h in headers), headers
    names = in_feed(run, "[data-sender-name]")
    assert not any("mentioned you" in n for n in names), names
    run.script(
        "const lines = Array.from(document.querySelectorAll(arguments[0]))"
        ".filter(e => e.textContent.includes('Orchard Keepers #'));"
        "lines[lines.length - 1].scrollIntoView({block: 'end'});", FEED)
    run.screenshot("home-group-posts-name-their-channel")
    assert run.close() == 0
