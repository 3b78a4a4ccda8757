"""The "appmedia" scheme from the page, and what the window refuses to show."""

import time

from conftest import FIXTURE

ROUND_TRIP = """
const done = arguments[0];
(async () => {
  const own = { headers: { "veltra-token": window.ipc.token } };
  const bytes = new Uint8Array([0, 1, 2, 250, 255]);
  const put = await fetch("appmedia://blob/0123abcDEF", { method: "PUT", body: bytes, ...own });
  const get = await fetch("appmedia://blob/0123abcDEF?v=1", own);
  const back = new Uint8Array(await get.arrayBuffer());
  const missing = await fetch("appmedia://blob/feed", own);
  const bad = await fetch("appmedia://blob/..%2Fx", own);
  // Refused with a 403 that names no origin, so the fetch cannot read it.
  const foreign = await fetch("appmedia://blob/0123abcDEF").then((r) => r.status, () => "refused");
  return {
    put: [put.status, await put.text()],
    get: [get.status, get.headers.get("content-type"), Array.from(back)],
    missing: [missing.status, await missing.text()],
    bad: [bad.status, await bad.text()],
    foreign,
  };
})().then(done, (e) => done({ error: String(e) }));
"""


def test_the_page_reads_back_a_blob_it_put(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    result = run.session.execute_async_script(ROUND_TRIP)
    assert result == {
        "put": [200, "ok"],
        "get": [200, "application/octet-stream", [0, 1, 2, 250, 255]],
        "missing": [404, "appmedia: not found"],
        "bad": [400, "appmedia: bad request path"],
        # Without the window's token even the page's own origin is refused.
        "foreign": "refused",
    }


def test_the_window_keeps_its_page(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    for target in ["file:///etc/hostname", "veltra://index.html/", "veltra://index.html/?again"]:
        run.script("window.__marker = 1; window.location.href = arguments[0];", target)
        time.sleep(0.5)
        assert run.script("return [location.href, window.__marker];") == ["veltra://index.html/", 1], target


def test_a_page_replaced_without_a_response_comes_back(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    for target in ["about:blank", "data:text/html,<p>gone</p>"]:
        run.script("window.location.href = arguments[0];", target)
        time.sleep(1.0)
        run.wait_text("counter", "Clicked 0")
        assert run.script("return location.href;") == "veltra://index.html/", target
