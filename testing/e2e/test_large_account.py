"""The first sign-in of a large account (1,000 direct chats, 10,000
messages): the window closes three times while the newest chats' first
history pages are loading in the background (from the chat list just after
signing in, from the chat list of a later start, from Home), and every exit
is clean; each start goes on with the pages not loaded yet and keeps the
ones that are. Only the newest chats load before they are opened; once
those are loaded, the rows read the ages of their newest messages and are
ordered by them."""

import time
import urllib.parse

from conftest import PROGRAM, control, stored_values, wait_for
from test_chat_list import sign_in_by_mail
from test_first_screens import click_tab, has_tab_bar, wait_screen

OWN = "tavikaccountid1"  # the account the e-mail sign-in lands
FIRST_ROWS = 24  # the rows the list lays out until the user scrolls
CHATS = 1000
MESSAGES = 10_000
ROUNDS = 3
# Pages answer slowly while the window is closed mid-way, so that each round
# loads only a few of them; the bootstrap runs at full speed at the end.
PAGE_DELAY_MS = 200
# The chats whose first pages load in the background (kDmBackgroundFollowUps).
BACKGROUND = 32
# Twice the requests in flight: the first ones were answered and stored.
PAGES_SEEN_BEFORE_CLOSING = 4
# The rounds that also open the chat list (the others close from Home).
LIST_ROUNDS = {1, 2}
MESSAGES_PREFIX = "app.chat.messages."


def page_requests(stand_in):
    """The direct chats whose first page was asked for since the last clear."""
    chats = []
    for request in stand_in.requests("chat_api", "/v1/messages"):
        query = urllib.parse.parse_qs(request["query"])
        chat = query.get("channel_id", [""])[0]
        # The program also asks for "app-dm:<own>-<own>" at every start: not one of the chats.
        if chat != f"app-dm:{OWN}-{OWN}" and query.get("limit") == ["100"] and not {"before", "after"} & set(query):
            chats.append(chat)
    return chats


def stored_chats(home):
    return {key[len(MESSAGES_PREFIX):] for key in stored_values(home) if key.startswith(MESSAGES_PREFIX)}


def rows(run):
    return run.script(
        "return Array.from(document.querySelectorAll('#chat-list-rows .chat-row')).map(r => ["
        " r.dataset.chatId, r.querySelector('.chat-row-time').textContent]);"
    )


def age_text(age):
    """The list's relative age of a time `age` seconds ago, up to three days."""
    for limit, unit, size in ((60, "second", 1), (3_600, "min", 60), (86_400, "hour", 3_600), (259_200, "day", 86_400)):
        if age < limit:
            n = max(age // size, 1)
            return f"{n} {unit}{'s' if n >= 2 else ''} ago"
    raise AssertionError(f"an age of {age} s reads as a date")


def open_chat_list(run):
    wait_for(lambda: has_tab_bar(run), timeout=30, what="the home screens")
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")


def test_closing_during_a_large_first_sign_in_and_rows_by_message_time(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/large-account/{OWN}", {"chats": CHATS, "messages": MESSAGES})["dms"]
    expected_order = ["self"] + [dm["chat_id"] for dm in made]  # newest first
    stand_in.add_fault({"path": "/v1/messages", "service": "chat_api", "action": "delay", "delay_ms": PAGE_DELAY_MS})

    stored_before = set()
    closing_took = []
    started = time.monotonic()
    for round_number in range(1, ROUNDS + 1):
        control(stand_in, "DELETE", "/requests")
        run = launch(PROGRAM, env=stand_in.env)
        if round_number == 1:
            sign_in_by_mail(run, stand_in)
        if round_number in LIST_ROUNDS:
            open_chat_list(run)
            # The rows stand in the order of their chats' last messages, loaded or not.
            wait_for(lambda: [r[0] for r in rows(run)] == expected_order[:FIRST_ROWS], timeout=30,
                     what=f"round {round_number}: the rows by their last messages")
        wait_for(lambda: len(page_requests(stand_in)) >= PAGES_SEEN_BEFORE_CLOSING, timeout=30,
                 what=f"round {round_number}: first pages on their way")
        closing = time.monotonic()
        assert run.close() == 0, f"round {round_number}: the exit after closing during the bootstrap"
        closing_took.append(time.monotonic() - closing)

        stored = stored_chats(home)
        requested = page_requests(stand_in)
        assert not set(requested) & stored_before, f"round {round_number}: a stored chat's first page asked again"
        assert stored_before <= stored, f"round {round_number}: a stored chat was lost"
        assert len(stored) < BACKGROUND, f"round {round_number}: the bootstrap ended before the window closed"
        stored_before = stored
    assert stored_before, "no first page was stored before a close"
    rounds_took = time.monotonic() - started
    print(f"{ROUNDS} rounds: {rounds_took:.1f} s, {len(stored_before)} of {BACKGROUND} chats loaded; "
          f"closing took {min(closing_took):.2f} to {max(closing_took):.2f} s")

    # The last start loads the rest at full speed.
    control(stand_in, "DELETE", "/faults")
    control(stand_in, "DELETE", "/requests")
    run = launch(PROGRAM, env=stand_in.env)
    open_chat_list(run)
    # The store is written every half second while the program runs.
    wait_for(lambda: len(stored_chats(home)) == BACKGROUND, timeout=60, interval=0.5,
             what="the newest chats' first pages")
    assert stored_chats(home) == {dm["chat_id"] for dm in made[:BACKGROUND]}
    assert not set(page_requests(stand_in)) & stored_before
    assert len(page_requests(stand_in)) == BACKGROUND - len(stored_before)

    now = time.time()
    shown = rows(run)
    assert [r[0] for r in shown] == expected_order[:FIRST_ROWS]
    for (chat_id, label), dm in zip(shown[1:], made):
        age = int(now - dm["last_ms"] / 1000)
        # The label was made when the row was built, at most a minute before.
        assert label in {age_text(a) for a in range(age - 60, age + 2)}, (chat_id, label, age)
    run.screenshot("large-account-chat-list")
    assert run.close() == 0
    assert "app.chat.dm_history_owed" not in stored_values(home)
