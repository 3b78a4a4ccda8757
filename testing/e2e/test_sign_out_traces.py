"""What Log Out leaves behind, in the real program: its confirmation names
the message still waiting to be sent, and after it no file under the
program's folders holds the account's message texts, a copy that an earlier
damaged store was set aside as included."""

import time

from conftest import PROGRAM, chat_message_value, click_settled, direct_chat_seed, seed_store, wait_for
from test_background_host import CHANNEL, outbox_value
from test_first_screens import click_tab, wait_screen
from test_settings_root import by_test, present

OWN = "tavikaccountid5"
NONCE = "0123456789abcdef0123456789abcdef"
QUEUED = "queued words of a marmalade summit"
SENT = "sent words about the violet lighthouse"


def files_holding(root, texts):
    found = []
    for path in root.rglob("*"):
        if path.is_file() and not path.is_symlink():
            data = path.read_bytes()
            found += [(str(path), text) for text in texts if text.encode() in data]
    return found


def test_log_out_names_the_unsent_message_and_leaves_no_message_text_in_the_files(launch, home, stand_in):
    # The queued message cannot go: every send loses its connection.
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": "/v1/messages", "action": "close"})
    now = int(time.time())
    seed = direct_chat_seed(OWN, 8, "Drew Lane", [chat_message_value(1, SENT, now - 600, True, 4242)], now)
    seed["app.chat.outbox"] = outbox_value(NONCE, CHANNEL, QUEUED)
    seed_store(home, seed)
    # An earlier start found the store damaged and kept it beside the new one.
    damaged = home / "data" / "app-chat-store.sqlite3.damaged-20260101T000000Z"
    damaged.write_bytes(b"SQLite format 3\0" + SENT.encode() + b"\0" * 64)
    (damaged.parent / (damaged.name + "-wal")).write_bytes(QUEUED.encode())
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    assert files_holding(home, [SENT, QUEUED]), "the texts are on disk while signed in"

    click_tab(run, 3)
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")
    click_settled(run, by_test(run, "settings-sign-out"))
    wait_for(lambda: present(run, '[data-modal="log-out"]'), what="the log-out dialog")
    loss = '[data-app-test="settings-log-out-loss"]'
    wait_for(lambda: present(run, loss), what="the unsent message named")
    assert run.script("return document.querySelector(arguments[0]).textContent;", loss) == (
        f"1 message isn\u2019t sent yet and will be lost: \u201c{QUEUED}\u201d.")
    run.screenshot("log-out-names-unsent-message")
    by_test(run, "settings-log-out-confirm").click()
    wait_screen(run, "screen-sign-in")
    wait_for(lambda: not files_holding(home, [SENT, QUEUED]), timeout=20, what="no message text in the files")
    assert not list(damaged.parent.glob("*.damaged-*"))
    run.screenshot("log-out-signed-out")
    assert run.close() == 0
    assert not files_holding(home, [SENT, QUEUED])
