"""Memory given back after a large import, in the real program against the
stand-in: a 128 MiB WhatsApp transcript (made in the test's temporary
folder) is imported; once the import's screen has closed and the upload has
said the archive is too large for the cloud, the program's resident memory
is back within 100 MiB of what it was before the import, and again after
the archive is opened and its view closed; and after a
restart with the archive stored it starts at its usual size (its messages
are not read at start). The upload of a 128 MiB export that the service
takes is sent in pieces: the program's peak during it stays within 64 MiB
of its resident size before it."""

import time

from conftest import PROGRAM, control, wait_for, wait_settled
from test_archive_import import import_whatsapp_transcript, launch_with_chooser, row_titles
from test_first_screens import click_tab, wait_screen
from test_settings_root import by_test, present

UPLOAD = "/v1/archives/upload"

MIB = 1024 * 1024


def resident(run, field="VmRSS"):
    """The program's resident set (or another size of /proc's status, such
    as its peak VmHWM) in bytes."""
    with open(f"/proc/{run.process.pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    raise AssertionError(f"no {field}")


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


def kept_archives(stand_in):
    return control(stand_in, "GET", "/state/archives?brief=1")["archives"]


def upload_a_large_export(run, made, answer_file, stand_in, tmp_path, mebibytes=128, shot=None):
    """Imports a WhatsApp transcript of `mebibytes` whose first upload fails
    (the archive then waits on the device), lets the program settle, and sends
    it from the Log Out dialog, which uploads what is only on this device.
    The service is set to take it. What it measured: the resident size before
    (idle), the peak during the upload (VmHWM, reset first), the seconds from
    the dialog until the service kept it, the click's wall time, the
    transcript and the kept archive's service record. With `shot`, the
    dialog is kept as a screenshot of that name once it no longer says the
    chat is only on this device."""
    control(stand_in, "PUT", "/state/archive-service", {"limit_bytes": 4 * mebibytes * MIB})
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": UPLOAD, "status": 503, "count": 1})
    # About 1 KiB a message: 134,000 messages for 128 MiB.
    line = "01/02/2024, 10:00 - Ann: " + "a line of a very long story, told again and again; " * 19 + "\n"
    chunk = line * 1000
    transcript = tmp_path / "WhatsApp Chat with Long Story.txt"
    import_whatsapp_transcript(run, made, answer_file, transcript, [chunk] * (mebibytes * MIB // len(chunk)),
                               timeout=180)
    wait_for(lambda: row_titles(run) == ["Long Story"], timeout=180, what="the archive's row")
    wait_for(lambda: len(stand_in.requests("chat_api", UPLOAD)) == 1, timeout=180, what="the first upload, refused")
    assert not kept_archives(stand_in)

    run.session.find_element("id", "archive-list-back").click()
    wait_screen(run, "screen-chat-list")
    click_tab(run, 3)
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")
    idle = settled_resident(run)
    with open(f"/proc/{run.process.pid}/clear_refs", "w") as clear:
        clear.write("5")  # the peak starts again from the resident size now
    sign_out = by_test(run, "settings-sign-out")
    wait_settled(run, sign_out)
    started, clicked_at = time.monotonic(), time.time()
    sign_out.click()
    [kept] = wait_for(lambda: kept_archives(stand_in), timeout=300, interval=0.1, what="the archive uploaded")
    seconds = time.monotonic() - started
    peak = resident(run, "VmHWM")
    if shot:
        wait_for(lambda: not present(run, "[data-app-test='settings-log-out-loss']"), timeout=30,
                 what="the dialog to drop the chat only on this device")
        run.screenshot(shot)
    by_test(run, "settings-log-out-cancel").click()
    return {"idle": idle, "peak": peak, "seconds": seconds, "clicked_at": clicked_at, "transcript": transcript,
            "kept": kept}


def test_the_upload_of_a_128_mib_export_is_sent_in_pieces(launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    upload = upload_a_large_export(run, made, answer_file, stand_in, tmp_path,
                                   shot="archive-upload-of-a-large-export")
    kept = upload["kept"]
    assert (kept["meta"]["display_name"], kept["meta"]["message_count"]) == ("Long Story", 134_000), kept["meta"]
    assert kept["meta"]["byte_size"] > 128 * MIB
    grown = upload["peak"] - upload["idle"]
    assert grown < 64 * MIB, f"the upload took {grown / MIB:.0f} MiB over the program's {upload['idle'] / MIB:.0f}"
