"""Live message text in the real program against the stand-in's demo account:
in the chat with Casey Moor a picture link shows the picture, "Browser" on a
plain link hands the link to the default browser, a tap on a clip's
thumbnail loads the stand-in's player, "Back to pin" loads the map again,
and a tap on a mention opens the direct chat with that person; Back from a
mention opened on Home returns to Home; in a direct chat the "@" suggestion
inserts the peer's own handle, and a tap on a mention of nobody says so."""

import json
import time
import urllib.request

from conftest import PROGRAM, click_settled, control, seed_store, session_value, wait_for
from test_chat_list import jwt_for, open_chats
from test_chat_paths import open_direct_chat, shown_chat
from test_first_screens import wait_screen
from test_login_screen import register_fake_browser
from test_own_notes_send import type_and_send

OWN = "tavikaccountid5"
PLAIN_LINK = "https://garden.example/notes/spring"
CLIP = "aqz-KE-bpKQ"
SCROLL = "#chat-messages-scroll"


def embeds_asked(stand_in):
    with urllib.request.urlopen(stand_in.info["control"] + "/state/embeds", timeout=10) as answer:
        return json.loads(answer.read())["asked"]


def bring_into_view(run, selector):
    """Scrolls the first match to the middle of the chat; true when there is one."""
    return run.script(
        "const e = document.querySelector(arguments[0]);"
        "if (!e) return false; e.scrollIntoView({block: 'center'}); return true;", selector)


def wait_frame_loaded(run, selector, loaded, what, timeout=45.0, nudge_after=10.0):
    """Waits until the frame is in view and `loaded()` holds. A frame whose
    page was asked for while the chat was still opening has, on a busy
    machine, now and then never arrived (the stand-in saw no request); every
    `nudge_after` seconds the chat is scrolled away from it and back, as a
    user would, so the lazy loader unloads it and loads it again."""
    last = [time.monotonic()]

    def ready():
        if bring_into_view(run, selector) and loaded():
            return True
        if time.monotonic() - last[0] > nudge_after:
            run.script("document.querySelector(arguments[0]).scrollTop = 0;", SCROLL)
            time.sleep(1.0)
            last[0] = time.monotonic()
        return False

    wait_for(ready, timeout=timeout, interval=0.3, what=what)


def texts(run, selector):
    return run.script(
        "return Array.from(document.querySelectorAll(arguments[0])).map(e => e.textContent);", selector)


def test_casey_moors_links_mentions_and_places(launch, home, stand_in, tmp_path):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    opened = tmp_path / "opened.txt"
    register_fake_browser(home, stand_in, f"--record {opened}")
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)
    casey, drew = made["dms"][1], made["dms"][2]
    click_settled(run, run.session.find_element("css selector", f".chat-row[data-chat-id='{casey['chat_id']}']"))
    wait_screen(run, "screen-chat")
    wait_for(lambda: any("Ask @drew" in t for t in texts(run, f"{SCROLL} [data-message-text]")), timeout=30,
             what="Casey's text")

    # The picture link shows the picture itself.
    picture = f"{SCROLL} img[src$='casey-garden-plan.png']"
    assert bring_into_view(run, picture)
    wait_for(lambda: run.script("const i = document.querySelector(arguments[0]);"
                                "return !!i && i.complete && i.naturalWidth === 160;", picture),
             timeout=20, what="the linked picture to load")

    # The clip: a thumbnail from the stand-in, a tap loads its player.
    thumbnail = f"{SCROLL} [data-yt-thumbnail]"
    assert bring_into_view(run, thumbnail)
    wait_for(lambda: run.script("const i = document.querySelector(arguments[0] + ' img');"
                                "return !!i && i.complete && i.naturalWidth > 0;", thumbnail),
             timeout=20, what="the clip's thumbnail")
    # Pictures still loading above may move the chat under a plain click.
    click_settled(run, run.session.find_element("css selector", thumbnail))
    frame = f"{SCROLL} [data-yt-player] iframe"
    # The page's lazy script gives the frame its address near the view, and
    # the frame loads once it is in view (the chat may have moved since).
    wait_frame_loaded(run, frame,
                      lambda: run.script("return (document.querySelector(arguments[0]).getAttribute('src') || '')"
                                         ".includes('/embed/" + CLIP + "');", frame)
                      and any(p.startswith(f"/embed/{CLIP}?autoplay=") for p in embeds_asked(stand_in)),
                      what="the stand-in's player page in the frame")
    # The tap's load autoplays once; a later load of the frame comes back paused.
    assert "autoplay=0" in run.script("return document.querySelector(arguments[0]).getAttribute('data-src');", frame)

    # The maps link: its frame loads near the view; "Back to pin" loads it again.
    map_frame = f"{SCROLL} iframe[id^='gmap-embed-']"
    place_pages = lambda: [p for p in embeds_asked(stand_in) if p.startswith("/maps/embed/v1/place")]  # noqa: E731
    wait_frame_loaded(run, map_frame, lambda: any("q=1.3138" in p for p in place_pages()),
                      what="the map frame to load")
    before = len(place_pages())
    pin = run.session.find_element("css selector", f"{SCROLL} iframe[id^='gmap-embed-'] + div[title='Back to pin']")
    pin.click()
    wait_for(lambda: len(place_pages()) > before, timeout=20, what="the map loaded again at its pin")

    # "Browser" on the plain link goes to the default browser.
    link = f"{SCROLL} a[href='{PLAIN_LINK}']"
    assert bring_into_view(run, link)
    buttons = run.session.find_elements("css selector", f"{link} + div [data-link-actions] button")
    assert [b.text for b in buttons] == ["Our Browser", "Browser", "Open With"], [b.text for b in buttons]
    buttons[1].click()
    wait_for(lambda: opened.exists() and PLAIN_LINK in opened.read_text(), timeout=20,
             what="the plain link handed to the browser")

    assert bring_into_view(run, f"{SCROLL} [data-location-card]")
    run.screenshot("message-text-casey")

    # A mention opens the direct chat with that person.
    mention = run.session.find_element("xpath", "//*[@id='chat-messages-scroll']//span[text()='@drew']")
    click_settled(run, mention)
    wait_for(lambda: run.script("const t = document.getElementById('chat-header-title');"
                                "return !!t && t.textContent;") == "Drew Lane", timeout=20,
             what="Drew Lane's chat to open")
    wait_for(lambda: "Hello from Drew" in texts(run, f"{SCROLL} [data-body]"), timeout=30,
             what="Drew Lane's messages")
    assert drew["name"] == "Drew Lane"
    run.screenshot("message-text-mention-opened")
    assert run.close() == 0


def test_back_from_a_mention_opened_on_home_returns_home(launch, home, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    mention = "//*[@id='chat-messages-scroll']//span[text()='@drew']"
    wait_for(lambda: run.session.find_elements("xpath", mention), timeout=30, what="Casey's line with @drew on Home")
    run.script("arguments[0].scrollIntoView({block: 'center'});", run.session.find_element("xpath", mention))
    click_settled(run, run.session.find_element("xpath", mention))
    wait_for(lambda: run.script("const t = document.getElementById('chat-header-title');"
                                "return !!t && t.textContent;") == "Drew Lane", timeout=20,
             what="Drew Lane's chat to open")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-home-feed")
    run.screenshot("message-text-mention-back-home")
    assert run.close() == 0


def test_the_dm_mention_suggestion_is_a_real_handle_and_an_unknown_one_says_so(launch, home, stand_in):
    """In the chat with Blake Rivers, "@bl" offers "@blake", his user name, not a handle made from his
    name; a sent "@blake" opens his chat, and a tap on a mention of nobody says so."""
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    blake = next(d for d in made["dms"] if d["peer"] == "tavikaccountid9001")
    open_chats(run, made)
    open_direct_chat(run, blake["chat_id"])
    composer = run.session.find_element("id", "chat-composer-input")
    composer.send_keys("See @bl")
    suggestions = "[data-app-test='mention-suggestions']"
    wait_for(lambda: run.script(f"const l = document.querySelector(\"{suggestions}\");"
                                "return !!l && l.textContent.includes('@blake');"), timeout=15,
             what="Blake among the suggestions")
    assert "blake_rivers" not in run.script(f"return document.querySelector(\"{suggestions}\").textContent;")
    run.screenshot("message-text-dm-mention-suggestion")
    run.session.find_element("css selector", f"{suggestions} > div").click()
    wait_for(lambda: run.script("return document.getElementById('chat-composer-input').value;") == "See @blake ",
             what="the completed mention")
    composer.clear()

    type_and_send(run, "Ask @nobody_here about it")
    unknown = "//*[@id='chat-messages-scroll']//span[text()='@nobody_here']"
    wait_for(lambda: run.session.find_elements("xpath", unknown), timeout=15, what="the sent mention")
    run.session.find_element("xpath", unknown).click()
    wait_for(lambda: "Couldn't find that account on Tavik." in run.script("return document.body.textContent;"),
             what="the toast")
    run.screenshot("message-text-unknown-mention")
    assert shown_chat(run) == blake["chat_id"]
    assert run.close() == 0
