"""The archive search in the real program against the stand-in: a WhatsApp
transcript of 300,000 messages is imported and opened from its row; a word
typed into the search one letter at a time shows the messages holding it,
the busy mark leaves once the last key's matches are drawn, and clearing the
field brings the whole archive back. The search keeps nothing in the store,
and the id lists that earlier versions kept per typed prefix are removed at
the start."""

from conftest import proto_record, seed_store, stored_values, wait_for
from test_archive_import import import_whatsapp_transcript, launch_with_chooser, row_titles, uploads
from test_first_screens import wait_screen

COUNT = 300_000
EVERY = 50_000  # every 50,000th message names the lighthouse
OLD_LIST = "app.search.archive.old-archive.ligh"


def shown_bodies(run):
    return run.script("return Array.from(document.querySelectorAll('#archive-messages [data-archive-body]'))"
                      ".map(b => b.textContent);")


def busy(run):
    return run.script("return document.getElementById('archive-messages').getAttribute('aria-busy');")


def test_a_word_typed_into_a_large_archives_search_shows_its_hits_and_keeps_nothing(
        launch, home, stand_in, tmp_path):
    # A list an earlier version kept, valid for days yet.
    seed_store(home, {OLD_LIST: proto_record({1: 4_102_444_800_000, 2: "[1,2,3]"})})
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)

    def line(i):
        body = f"walk {i}: past the lighthouse at dawn" if i % EVERY == 7 else f"walk {i}: along the quay"
        return f"[3/25/24, 9:41:07 PM] {'Ann' if i % 2 else 'Bob'}: {body}\n"
    import_whatsapp_transcript(run, made, answer_file, tmp_path / "WhatsApp Chat with Harbour Walks.txt",
                               (line(i) for i in range(COUNT)))
    wait_for(lambda: row_titles(run) == ["Harbour Walks"], timeout=60, what="the imported archive's row")
    wait_for(lambda: len(uploads(stand_in)) == 1, timeout=60, what="the upload")

    run.session.find_element("css selector", "[data-archive-row]").click()
    wait_screen(run, "screen-archive-chat")
    wait_for(lambda: run.has_element("archive-messages"), timeout=60, what="the archive to open")
    assert "walk 0: along the quay" in run.text("archive-messages")

    field = run.session.find_element("id", "archive-search")
    for letter in "LIGHTHOUSE":
        field.send_keys(letter)
    hits = [f"walk {i}: past the lighthouse at dawn" for i in range(7, COUNT, EVERY)]
    wait_for(lambda: busy(run) == "false" and shown_bodies(run) == hits, timeout=30,
             what="the lighthouse walks alone")
    run.screenshot("archive-search-hits")

    field.clear()
    field.send_keys(" ")
    wait_for(lambda: busy(run) == "false" and "walk 0: along the quay" in shown_bodies(run), timeout=30,
             what="every walk again")
    run.screenshot("archive-search-cleared")
    assert run.close() == 0

    kept = [key for key in stored_values(home) if key.startswith("app.search.")]
    assert kept == [], "the search keeps nothing, and the old list is gone"
