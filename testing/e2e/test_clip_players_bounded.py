"""Several AV1 clips in one direct chat, played one after another: at most
four players play at once, and none writes its frames to the runtime folder
(each frame is decoded as the page asks for it). Playing a fifth puts the
first back to its poster; played again, it takes the place of the next
oldest. Blobs a crashed run left in the runtime folder are gone once the
program has started."""

import os
import time

from conftest import wait_for
from test_attach_menu import CHAT, OWN, PEER_NUMBER, open_chat
from test_media_cache import seed_blob

AV1_CLIP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "media", "av1_decode",
                        "testing", "moving_64x48_420.tva1")
SNOWFLAKE_EPOCH_MS = 1_704_067_200_000
CLIPS = 5
HELD = 4
SCROLL = "#chat-messages-scroll"


def name_of(i):
    return f"clip-{i}.tva1"


def poster(i):
    return f"{SCROLL} [data-clip-poster][title='{name_of(i)}']"


def player(i):
    return f"{SCROLL} [data-av1-player][title='{name_of(i)}']"


def status_of(run, i):
    return run.script("const p = document.querySelector(arguments[0]);"
                      " return p && p.getAttribute('data-clip-status');", player(i))


def play(run, i):
    run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", poster(i))
    run.session.find_element("css selector", poster(i)).click()
    wait_for(lambda: status_of(run, i) == "playing", timeout=30, what=f"{name_of(i)} playing")


def blob_files(folder):
    """The files under `folder`, by their path in it."""
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _dirs, names in os.walk(folder) for name in names)


def own_blobs(bridge):
    """The blob files in the program's own folder."""
    folders = [entry for entry in bridge.iterdir() if entry.is_dir()]
    assert len(folders) == 1, folders
    return blob_files(folders[0])


def canvas_lit(run, i):
    """Whether clip i's canvas shows a frame (a pixel that is not black)."""
    return run.script(
        "const c = document.querySelector(arguments[0] + ' canvas'); if (!c) return false;"
        " const d = c.getContext('2d', {willReadFrequently: true}).getImageData(0, 0, c.width, c.height).data;"
        " for (let k = 0; k < d.length; k += 4) if (d[k] + d[k + 1] + d[k + 2] > 30) return true;"
        " return false;", player(i))


def playing(run):
    return [i for i in range(CLIPS) if run.session.find_elements("css selector", player(i))]


def test_clips_played_one_after_another_hold_the_frames_of_four(launch, home, stand_in):
    with open(AV1_CLIP, "rb") as handle:
        clip = handle.read()
    first_ms = int(time.time() * 1000) - 600_000
    rows = []
    for i in range(CLIPS):
        url = seed_blob(stand_in, f"bounded-{name_of(i)}", clip, "video/av1")
        rows.append({"message_id": ((first_ms + i * 30_000 - SNOWFLAKE_EPOCH_MS) << 22) | (60 + i),
                     "author_id": f"tavikaccountid{PEER_NUMBER}",
                     "body": f"[file:{url}|video/av1|{name_of(i)}|{len(clip)} B]"})
    stand_in.put_state(f"history/{CHAT}", {"rows": rows})

    # What a run that crashed left: its unlocked folder, and a blob of the
    # older layout in the folder itself.
    runtime = home / "run"
    bridge = runtime / "app_media_bridge"
    (bridge / "run-00000000000000aa").mkdir(parents=True)
    runtime.chmod(0o700)
    (bridge / "run-00000000000000aa" / "00ff").write_bytes(b"left by a crash")
    (bridge / "run-00000000000000aa.lock").write_bytes(b"")
    (bridge / "0badc0de").write_bytes(b"left by an older run")
    run = open_chat(launch, home, stand_in, env={**stand_in.env, "XDG_RUNTIME_DIR": str(runtime)})
    left = blob_files(bridge)
    assert not [f for f in left if "00000000000000aa" in f or f == "0badc0de"], left

    for i in range(CLIPS):
        wait_for(lambda i=i: run.session.find_elements("css selector", poster(i)), timeout=30,
                 what=f"the poster of {name_of(i)}")
    for i in range(HELD):
        play(run, i)
    assert playing(run) == list(range(HELD))

    # Four clips play, and not one frame of them lies in the runtime folder.
    assert own_blobs(bridge) == []
    wait_for(lambda: all(canvas_lit(run, i) for i in range(HELD)), timeout=20, what="frames on all four canvases")

    # The fifth takes the first one's place: its poster is back.
    play(run, HELD)
    wait_for(lambda: run.session.find_elements("css selector", poster(0)), timeout=10,
             what="the first clip's poster again")
    assert playing(run) == list(range(1, CLIPS))
    assert own_blobs(bridge) == []
    # The first clip's poster, with the second clip playing under it.
    run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'start'});", poster(0))
    run.screenshot("clip-players-bounded-first-back-to-its-poster")

    # Played again, the first takes the place of the next oldest.
    play(run, 0)
    wait_for(lambda: run.session.find_elements("css selector", poster(1)), timeout=10,
             what="the second clip's poster again")
    assert playing(run) == [0, 2, 3, 4]
    assert run.close() == 0
