"""A reaction made while the link is down: Avery's program reaches the chat API through the test's
own relay, which the test cuts. Her quick reaction on Drew's message shows on her row at once and
after a restart of her program (still cut off), no write reaches the service meanwhile, and once
the link is back the one write goes and Drew's open chat shows the reaction."""

import json

from conftest import PROGRAM, wait_for
from test_first_screens import wait_screen
from test_home_reactions import THUMBS, react_on
from test_live_chat import chat_text, settled_screenshot
from test_two_programs_bad_link import realtime_open, relayed
from test_two_programs_call import AVERY, open_chat_row

PEER_LINE = "Hello from"


def thumbs_count(run):
    """The count on the thumbs-up chip under Drew's message (the demo seeds Drew's own there): 0 when none."""
    count = run.script("const r = [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                       ".find(r => r.textContent.includes(arguments[0]));"
                       " const c = r && r.querySelector(`[data-reaction-chip='${arguments[1]}']`);"
                       " return c ? c.textContent.trim() : '0';", PEER_LINE, THUMBS)
    return int(count)


def reaction_writes(stand_in):
    return [(r["method"], json.loads(r["body_text"])) for r in stand_in.requests("chat_api", "/v1/me/reactions")
            if r["method"] in ("POST", "DELETE")]


def test_a_reaction_made_offline_reaches_the_other_side_after_a_restart_and_the_links_return(
        launch, stand_in, home, tmp_path):
    relay, avery, drew, chat = relayed(stand_in, tmp_path, launch, home)
    try:
        wait_for(lambda: PEER_LINE in chat_text(drew.run), what="Drew's row")
        assert thumbs_count(drew.run) == 1, "Drew's own, as seeded"
        relay.cut()
        wait_for(lambda: not realtime_open(stand_in, AVERY), timeout=15, what="Avery's session ended")
        react_on(avery.run, PEER_LINE)
        wait_for(lambda: thumbs_count(avery.run) == 2, what="Avery's reaction on her row")
        settled_screenshot(avery.run, "offline-reaction-made")

        # A restart while still cut off: the chip stays, nothing reached the service.
        assert avery.run.close() == 0
        env = {**stand_in.env, "TAVIK_CONFIG": str(home / f"config-{AVERY}.json")}
        run = launch(PROGRAM, env=env)
        wait_screen(run, "screen-home-feed")
        open_chat_row(run, chat)
        wait_screen(run, "screen-chat")
        wait_for(lambda: thumbs_count(run) == 2, timeout=30, what="Avery's reaction after the restart")
        settled_screenshot(run, "offline-reaction-after-restart")
        assert reaction_writes(stand_in) == []

        relay.mend()
        wait_for(lambda: reaction_writes(stand_in), timeout=90, interval=0.2, what="the reaction at the service")
        wait_for(lambda: thumbs_count(drew.run) == 2, timeout=30, what="the reaction in Drew's chat")
        settled_screenshot(drew.run, "offline-reaction-on-the-other-side")
        # Once: later passes (the outbox loop's, a reconnect's) find nothing waiting.
        wait_for(lambda: realtime_open(stand_in, AVERY), timeout=60, what="Avery's session again")
        writes = reaction_writes(stand_in)
        assert [(method, body["emoji"], body["chat_id"]) for method, body in writes] == [("POST", THUMBS, chat)]
        assert run.close() == 0
    finally:
        relay.close()
