"""How the web engine draws a running video call, per compositing mode, in the
real program: two programs on this machine call each other with video (the
two-program call of testing/e2e/test_two_programs_call.py) and, once both grids
draw, each program's web processes' CPU and the frames each tile draws a
second are read over --seconds. The modes run interleaved, round after round,
each with two fresh programs, so the machine's load falls on all of them alike:

- engine: the engine's own default (TAVIK_WEB_COMPOSITING=engine), what the
  program did before it chose;
- always / never: the web view's hardware acceleration policy
  (TAVIK_WEB_COMPOSITING);
- env-off: the engine's own switch, WEBKIT_DISABLE_COMPOSITING_MODE=1;
- chosen: nothing set, what the program chooses for this machine
  (desktop_host/paint_mode.h).

Each mode also takes one WebDriver screenshot (the end-to-end tests need them)
and the start to the home screen is timed. It runs under pytest with the
end-to-end fixtures; headless, with their display and private session bus:

  NO_AT_BRIDGE=1 TAVIK_BUILD_DIR=build TAVIK_E2E_ARTIFACTS=build/bench-call-drawing PYTHONPATH=testing/e2e \\
    testing/virtual_display dbus-run-session --config-file=testing/e2e/session-bus.conf -- \\
    /usr/bin/python3 -m pytest -p no:cacheprovider -q -s bench/bench_call_drawing.py \\


(BENCH_MODES=engine,never BENCH_ROUNDS=2 BENCH_SECONDS=8 choose the modes, the rounds and the seconds).

The figures go to stdout and to call-drawing.json among the artifacts.
"""

import json
import os
import statistics
import time

# The end-to-end fixtures (home, stand_in, launch) come with the names.
from conftest import ARTIFACTS, control, home, launch, stand_in  # noqa: F401
from test_two_programs_call import call_cost, grid_draws, hang_up, in_a_direct_call, media_rise, two_programs

MODES = {
    "engine": {"TAVIK_WEB_COMPOSITING": "engine"},
    "always": {"TAVIK_WEB_COMPOSITING": "always"},
    "never": {"TAVIK_WEB_COMPOSITING": "never"},
    "env-off": {"TAVIK_WEB_COMPOSITING": "engine", "WEBKIT_DISABLE_COMPOSITING_MODE": "1"},
    "chosen": {},
}
VARIABLES = ("TAVIK_WEB_COMPOSITING", "WEBKIT_DISABLE_COMPOSITING_MODE")


def one_call(launch, stand_in, home, folder, seconds):
    started = time.monotonic()
    sides, dm = two_programs(launch, stand_in, home, folder)
    home_screen_s = round(time.monotonic() - started, 2)
    in_a_direct_call(stand_in, sides, dm)
    media_rise(sides, "p2p")
    for side in sides:
        grid_draws(side.run)
    cost = call_cost(sides, seconds)
    shot = time.monotonic()
    sides[0].run.screenshot(f"call-drawing-{folder.name}")
    screenshot_s = round(time.monotonic() - shot, 2)
    hang_up(*sides)
    for side in sides:
        side.run.close()
    return {"two_programs_to_home_s": home_screen_s, "screenshot_s": screenshot_s, "cost": cost}


def summary(figures):
    web = [c["web_cpu_pct"] for f in figures for c in f["cost"].values()]
    drawn = [fps for f in figures for c in f["cost"].values() for fps in c["drawn_fps"].values()]
    return {"web_cpu_pct": (min(web), statistics.median(web), max(web)),
            "drawn_fps_per_tile": (min(drawn), statistics.median(drawn), max(drawn))}


def test_call_drawing_per_compositing_mode(launch, stand_in, home, tmp_path):
    modes = os.environ.get("BENCH_MODES", "engine,always,never,env-off,chosen").split(",")
    rounds = int(os.environ.get("BENCH_ROUNDS", "2"))
    seconds = float(os.environ.get("BENCH_SECONDS", "8"))
    kept = {name: os.environ.get(name) for name in VARIABLES}
    results = {mode: [] for mode in modes}
    try:
        for number in range(rounds):
            for mode in modes:
                for name in VARIABLES:
                    os.environ.pop(name, None)
                os.environ.update(MODES[mode])
                control(stand_in, "PUT", "/state/calls", {"reset": True})
                folder = tmp_path / f"{mode}-{number}"
                folder.mkdir()
                figures = one_call(launch, stand_in, home, folder, seconds)
                figures["load"] = os.getloadavg()[0]
                results[mode].append(figures)
                print(f"round {number + 1} {mode}: {json.dumps(figures)}", flush=True)
    finally:
        for name, value in kept.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
    table = {mode: summary(figures) for mode, figures in results.items()}
    (ARTIFACTS / "call-drawing.json").write_text(json.dumps({"rounds": results, "summary": table}, indent=2))
    print("\nmode: web process CPU % of a core (min / median / max); frames drawn a second per tile")
    for mode, line in table.items():
        print(f"  {mode:8} {line['web_cpu_pct']}  {line['drawn_fps_per_tile']}")
