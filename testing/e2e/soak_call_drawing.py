"""A manual soak, not part of the suite (its name is no test file's): two
programs hold direct video calls one after another, and the web processes'
crashes are counted from both programs' logs. Run it composited:

    TAVIK_WEB_COMPOSITING=always TAVIK_SOAK_CALLS=5 TAVIK_SOAK_CALL_S=120 \
        testing/e2e/run build testing/e2e/soak_call_drawing.py -s

Two runs at once each need their own `--basetemp`. Each call's crashes print
as they are found; the run fails when any came."""

import os
import time

from selenium.common.exceptions import WebDriverException

from conftest import wait_for
from test_call_bot import place_video_call
from test_two_programs_call import (accept_ring, both_in_call, grid_draws, in_a_direct_call, press, root_box,
                                    two_programs)

CRASHED = "the web process of the page ended (it crashed)"


def crashes(side):
    return side.run.log_text().count(CRASHED)


def acting(side, action, attempts=3):
    """Runs `action(run)`, with a new driver session when the page that held the old one crashed."""
    for attempt in range(attempts):
        try:
            return action(side.run)
        except (WebDriverException, AssertionError):
            if attempt == attempts - 1:
                raise
            side.run.new_session()
            time.sleep(2)


def test_video_calls_without_a_page_crash(launch, stand_in, home, tmp_path):
    calls = int(os.environ.get("TAVIK_SOAK_CALLS", "5"))
    call_s = float(os.environ.get("TAVIK_SOAK_CALL_S", "120"))
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)
    found = []
    for number in range(calls):
        before = {side.account: crashes(side) for side in (avery, drew)}
        if number == 0:
            in_a_direct_call(stand_in, (avery, drew), dm)
        else:
            started = time.monotonic()
            acting(avery, place_video_call)
            acting(drew, accept_ring)
            both_in_call((avery, drew), started)
        acting(drew, grid_draws)
        acting(avery, grid_draws)
        time.sleep(call_s)
        acting(avery, lambda run: press(run, "call-end"))
        for side in (avery, drew):
            acting(side, lambda run: wait_for(lambda: root_box(run) is None, timeout=20, what="the surface gone"))
        came = {side.account: crashes(side) - before[side.account] for side in (avery, drew)}
        print(f"call {number + 1}/{calls}: page crashes {came}", flush=True)
        found.append(came)
        time.sleep(3)
    total = sum(sum(c.values()) for c in found)
    print(f"{calls} calls of {call_s:.0f} s: {total} page crashes", flush=True)
    assert total == 0, found
