"""What a benchmark that drives the real program needs of the end-to-end
suite: its helpers (testing/e2e) pointed at a build folder."""

import os
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]


def use_build(build: Path) -> None:
    """Points the end-to-end helpers at `build` (its programs; screenshots
    and logs under its bench-artifacts/ unless TAVIK_E2E_ARTIFACTS names
    another folder) and makes them importable."""
    os.environ["TAVIK_BUILD_DIR"] = str(build.resolve())
    os.environ.setdefault("TAVIK_E2E_ARTIFACTS", str(build.resolve() / "bench-artifacts"))
    Path(os.environ["TAVIK_E2E_ARTIFACTS"]).mkdir(parents=True, exist_ok=True)
    sys.path.insert(0, str(REPO / "testing" / "e2e"))
