"""The composer's emoji and GIF sheet in the real program, in a direct
message: the emoji button opens the sheet with the emoji pictures the build
drew (the cells and the category strip), an emoji lands in the composer,
the last two categories show OpenMoji's own sequences and symbols; the GIF tab shows the stand-in's trending GIFs (real pictures), a search for
"cat" narrows them, a tap stages the GIF in the bar above the composer, and
sending delivers an "[app-gif]" body to the service."""

from conftest import control, wait_for
from test_message_send import CHAT, composer_value, open_direct_chat


def by_test_id(run, selector):
    return run.session.find_element("css selector", f"[data-app-test='{selector}']")


def loaded_pictures(run):
    return run.script(
        "return [...document.querySelectorAll(\"[data-app-test='gif-grid'] img\")]"
        ".filter(i => i.complete && i.naturalWidth > 0).length;"
    )


def picture_loaded(run, selector):
    return run.script(
        "const i = document.querySelector(arguments[0]); return !!i && i.complete && i.naturalWidth > 0;",
        selector,
    )


def test_an_emoji_and_a_gif_from_the_sheet_reach_the_chat(launch, home, stand_in):
    run = open_direct_chat(launch, home, stand_in)

    # The emoji tab: a tap adds the emoji to the composer and closes the sheet.
    by_test_id(run, "composer-emoji").click()
    wait_for(lambda: run.session.find_elements("css selector", "[data-app-test='emoji-picker-1F600']"),
             what="the emoji grid")
    for selector in ("[data-app-test='emoji-picker-1F600'] img", "[data-app-test='emoji-cat-0'] img",
                     "[data-app-test='emoji-cat-9'] img"):
        wait_for(lambda: picture_loaded(run, selector), what=f"the picture of {selector}")
    run.screenshot("emoji-sheet-emoji-tab")
    by_test_id(run, "emoji-picker-1F600").click()
    wait_for(lambda: composer_value(run) == "😀", what="the emoji in the composer")
    assert not run.session.find_elements("css selector", "[data-app-test='gif-picker']")

    # The set's extras: its Unicode sequences, then its private-use symbols.
    by_test_id(run, "composer-emoji").click()
    for category, code in (("emoji-cat-10", "1FAD9-200D-1F7E5"), ("emoji-cat-11", "E000")):
        by_test_id(run, category).click()
        selector = f"[data-app-test='emoji-picker-{code}'] img"
        wait_for(lambda: picture_loaded(run, selector), what=f"the picture of {code}")
        assert not run.session.find_elements("css selector", "[data-app-test='picker-empty']")
    run.screenshot("emoji-sheet-openmoji-extras")

    # The GIF tab: trending first, then a search.
    wait_for(lambda: run.session.find_elements("css selector", "[data-app-test='media-picker-tab-1']"),
             what="the tab bar")
    by_test_id(run, "media-picker-tab-1").click()
    wait_for(lambda: loaded_pictures(run) >= 2, what="the trending GIFs' pictures", timeout=20)
    assert len(run.session.find_elements("css selector", "[data-app-test='gif-grid'] > div")) == 20
    run.screenshot("emoji-sheet-gif-trending")
    box = by_test_id(run, "gif-search")
    box.send_keys("cat")
    wait_for(lambda: len(run.session.find_elements("css selector", "[data-app-test='gif-grid'] > div")) == 5,
             what="the cat GIFs")
    wait_for(lambda: loaded_pictures(run) >= 2, what="the cat GIFs' pictures", timeout=20)
    run.screenshot("emoji-sheet-gif-search")
    by_test_id(run, "klipy-gif-cat-1").click()
    wait_for(lambda: run.session.find_elements("css selector", "[data-app-test='gif-bar']"), what="the GIF bar")
    assert not run.session.find_elements("css selector", "[data-app-test='gif-picker']")
    shares = wait_for(lambda: control(stand_in, "GET", "/state/gifs/shares")["shares"], what="the share report")
    assert [s[1] for s in shares] == ["cat-1"]
    run.screenshot("emoji-sheet-gif-staged")

    button = "[data-app-test='composer-action-button']"
    run.session.find_element("css selector", button).click()
    sent = wait_for(lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], what="the sent GIF")
    assert len(sent) == 1, sent
    lines = sent[0]["body"].split("\n")
    assert sent[0]["channel_id"] == CHAT
    assert lines[0] == "[app-gif]"
    assert lines[1] == "GIF"
    assert lines[2].startswith("https://") and lines[2].endswith("/v1/gifs/files/cat-1/md.gif"), lines
    assert lines[4] == "😀"
    wait_for(lambda: not run.session.find_elements("css selector", "[data-app-test='gif-bar']"),
             what="the bar to go")
    run.screenshot("emoji-sheet-gif-sent")
    assert run.close() == 0
