"""The root's page scripts in the web engine itself, where scrolling,
image loads and intersection observers are real (the fixture program's
page; the scripts are the files the program embeds)."""

from pathlib import Path

from conftest import FIXTURE, wait_for

SCRIPTS = Path(__file__).resolve().parents[2] / "src" / "ui" / "app_background" / "page_scripts" / "page"

# A red 40 by 400 PNG: a tall image that grows the list when it loads.
TALL_IMAGE = (
    "const c = document.createElement('canvas'); c.width = 40; c.height = 400;"
    "c.getContext('2d').fillRect(0, 0, 40, 400);"
    "const img = document.createElement('img'); img.style.display = 'block'; img.src = c.toDataURL('image/png');"
)


def started(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    return run


def install(run, name):
    # Run as the host runs every script: the body of an async function.
    run.script("(async function (veltra) {\n" + (SCRIPTS / name).read_text() + "\n})(null);")


def add_message_list(run):
    run.script(
        "const list = document.createElement('div');"
        "list.id = 'chat-messages-scroll';"
        "list.style.cssText = 'position: fixed; left: 0; top: 0; width: 200px; height: 300px; overflow-y: auto;';"
        "list.innerHTML = '<div style=\"height: 1000px\">messages</div>';"
        "document.body.appendChild(list);"
        "list.scrollTop = list.scrollHeight;"
    )


def pinned(run):
    return run.script("return document.getElementById('chat-messages-scroll').getAttribute('data-user-pinned');")


def distance_from_bottom(run):
    return run.script(
        "const l = document.getElementById('chat-messages-scroll');"
        "return l.scrollHeight - l.scrollTop - l.clientHeight;"
    )


def test_sticky_bottom_follows_the_users_scrolling_and_keeps_a_pinned_list_at_the_bottom(launch):
    run = started(launch)
    add_message_list(run)
    install(run, "sticky_bottom.js")
    install(run, "sticky_bottom.js")

    # Untouched: no attribute, and a loading image keeps the list at the bottom.
    assert pinned(run) is None
    run.script(TALL_IMAGE + "document.getElementById('chat-messages-scroll').appendChild(img);")
    wait_for(lambda: run.script("return document.getElementById('chat-messages-scroll').scrollHeight;") >= 1400,
             what="the image to load")
    wait_for(lambda: distance_from_bottom(run) == 0, what="the list to follow the image")

    run.script("document.getElementById('chat-messages-scroll').scrollTop -= 80;")
    wait_for(lambda: pinned(run) == "0", what="80 px up to unpin")
    run.script("document.getElementById('chat-messages-scroll').scrollTop += 1;")
    wait_for(lambda: pinned(run) == "1", what="79 px up to pin again")

    # Unpinned, a loading image leaves the reader where they are.
    run.script("document.getElementById('chat-messages-scroll').scrollTop = 0;")
    wait_for(lambda: pinned(run) == "0", what="the top to unpin")
    run.script(TALL_IMAGE + "document.getElementById('chat-messages-scroll').appendChild(img);")
    wait_for(lambda: run.script("return document.getElementById('chat-messages-scroll').scrollHeight;") >= 1800,
             what="the second image to load")
    assert run.script("return document.getElementById('chat-messages-scroll').scrollTop;") == 0


def test_lazy_embeds_load_near_the_view_and_come_back_paused(launch):
    run = started(launch)
    run.script(
        "const list = document.createElement('div');"
        "list.id = 'chat-messages-scroll';"
        "list.style.cssText = 'position: fixed; left: 0; top: 0; width: 200px; height: 300px; overflow-y: auto;';"
        "list.innerHTML = '<div style=\"height: 3000px\"></div>'"
        " + '<iframe id=\"player\" data-autoplay-once data-src=\"about:blank#autoplay=1\"></iframe>'"
        " + '<div style=\"height: 3000px\"></div>';"
        "document.body.appendChild(list);"
    )
    install(run, "lazy_embed.js")
    install(run, "lazy_embed.js")
    src = lambda: run.script("return document.getElementById('player').getAttribute('src');")  # noqa: E731
    assert src() is None

    # The player starts 3,000 px down a 300 px tall list: 2,000 px down it is
    # still 700 px beyond the view, past the 600 px margin; 2,500 px down it is near.
    run.script("document.getElementById('chat-messages-scroll').scrollTop = 2000;")
    wait_for(lambda: run.script("return document.getElementById('chat-messages-scroll').scrollTop;") == 2000,
             what="the scroll")
    run.script("return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
    assert src() is None
    run.script("document.getElementById('chat-messages-scroll').scrollTop = 2500;")
    wait_for(lambda: src() == "about:blank#autoplay=1", what="the player to load within the margin")
    assert run.script("return document.getElementById('player').dataset.src;") == "about:blank#autoplay=0"

    run.script("document.getElementById('chat-messages-scroll').scrollTop = 0;")
    wait_for(lambda: src() is None, what="the player to unload beyond the margin")
    run.script("document.getElementById('chat-messages-scroll').scrollTop = 2900;")
    wait_for(lambda: src() == "about:blank#autoplay=0", what="the player to come back paused")
