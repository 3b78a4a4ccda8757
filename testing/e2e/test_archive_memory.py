"""Memory given back after a large import, in the real program against the
stand-in: a 128 MiB WhatsApp transcript (made in the test's temporary
folder) is imported; once the import's screen has closed and the upload has
said the archive is too large for the cloud, the program's resident memory
is back within 100 MiB of what it was before the import, and again after
the archive is opened and its view closed; and after a
restart with the archive stored it starts at its usual size (its messages
are not read at start)."""

from conftest import PROGRAM, wait_for
from test_archive_import import import_whatsapp_transcript, launch_with_chooser, row_titles
from test_first_screens import wait_screen

MIB = 1024 * 1024


def resident(run):
    """The program's resident set in bytes, from /proc."""
    with open(f"/proc/{run.process.pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmRSS")


def settled_resident(run):
    """The resident size once it holds still for a moment."""
    seen = []

    def still():
        seen.append(resident(run))
        return len(seen) >= 5 and max(seen[-5:]) - min(seen[-5:]) < 4 * MIB

    wait_for(still, timeout=60, interval=0.5, what="the program's memory to settle")
    return seen[-1]


def test_a_128_mib_import_gives_its_memory_back_and_a_restart_starts_at_its_usual_size(
        launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    usual = settled_resident(run)  # on the first screen, as after the restart
    chunk = "01/02/2024, 10:00 - Ann: a line of a very long story, told again\n" * 10_000
    import_whatsapp_transcript(run, made, answer_file, tmp_path / "WhatsApp Chat with Long Story.txt",
                               [chunk] * (128 * MIB // len(chunk)), timeout=120)
    wait_for(lambda: row_titles(run) == ["Long Story"], timeout=180, what="the archive's row")
    wait_for(lambda: "too large for Tavik's cloud" in run.script("return document.body.textContent;"),
             timeout=180, what="the upload to be refused")
    after = settled_resident(run)
    run.screenshot("archive-memory-after-import")
    assert after - usual < 100 * MIB, f"{(after - usual) / MIB:.0f} MiB kept after the import"

    # The open archive holds its messages; Back gives their memory back.
    run.session.find_element("css selector", "[data-archive-row]").click()
    wait_screen(run, "screen-archive-chat")
    wait_for(lambda: run.has_element("archive-messages"), timeout=120, what="the archive to open")
    opened = settled_resident(run)
    run.session.find_element("id", "archive-chat-back").click()
    wait_screen(run, "screen-archive-list")
    closed = settled_resident(run)
    run.screenshot("archive-memory-after-view-closed")
    assert closed - after < 100 * MIB, (f"{(closed - after) / MIB:.0f} MiB kept after the archive view closed "
                                        f"(it held {(opened - after) / MIB:.0f} MiB)")

    run.close()
    again = launch(PROGRAM, env={**stand_in.env, "TAVIK_TEST_FILE_CHOOSER": str(answer_file)})
    wait_screen(again, "screen-home-feed")
    restarted = settled_resident(again)
    assert restarted - usual < 50 * MIB, f"{(restarted - usual) / MIB:.0f} MiB more at start"
