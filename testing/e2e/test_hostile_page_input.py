"""What a foreign frame and a hostile page can do to the host: nothing of ours."""

import time

from selenium.webdriver.common.by import By

from conftest import FIXTURE, wait_for

# A sandboxed frame (origin "null", as an embedded player's page is to us)
# replays a click on the counter to "__events", replaces a blob, and asks for
# the file dialog, with a made-up token and without one.
FOREIGN_FRAME = """
const element = Number(document.getElementById("counter").getAttribute("data-veltra-id"));
const record = btoa(JSON.stringify({ name: "click", element, bubbles: true, data: arguments[0] }));
const source = `<script>
  const outcome = [];
  for (const token of [null, "00000000000000000000000000000000"]) {
    try {
      const request = new XMLHttpRequest();
      request.open("POST", "veltra://index.html/__events", false);
      request.setRequestHeader("veltra-data", ${JSON.stringify(record)});
      if (token) request.setRequestHeader("veltra-token", token);
      request.send();
      outcome.push("events " + request.status);
    } catch (e) { outcome.push("events refused"); }
  }
  const calls = [
    fetch("appmedia://blob/abc1", { method: "PUT", body: "evil" }),
    fetch("appmedia://blob/abc1", { method: "PUT", body: "evil", mode: "no-cors" }),
    fetch("veltra://index.html/__file_dialog", { headers: { "x-veltra-data": btoa("{}") } }),
    fetch("veltra://index.html/__file_dialog", { mode: "no-cors" }),
  ];
  Promise.allSettled(calls).then(() => parent.postMessage({ done: outcome }, "*"));
<\\/script>`;
window.__foreign = null;
window.addEventListener("message", (e) => { if (e.data && e.data.done) window.__foreign = e.data.done; });
const frame = document.createElement("iframe");
frame.setAttribute("sandbox", "allow-scripts");
frame.srcdoc = source;
document.body.appendChild(frame);
"""

MOUSE = {
    "alt_key": False, "button": 0, "buttons": 0, "client_x": 1, "client_y": 1, "ctrl_key": False,
    "meta_key": False, "offset_x": 1, "offset_y": 1, "page_x": 1, "page_y": 1, "screen_x": 1,
    "screen_y": 1, "shift_key": False,
}

OWN_BLOB = """
const done = arguments[1];
const own = { headers: { "veltra-token": window.ipc.token } };
(async () => {
  if (arguments[0]) await fetch("appmedia://blob/abc1", { method: "PUT", body: "mine", ...own });
  const back = await fetch("appmedia://blob/abc1", own);
  return [back.status, await back.text()];
})().then(done, (e) => done(String(e)));
"""


def test_a_foreign_frame_gets_nothing_of_ours(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    assert run.session.execute_async_script(OWN_BLOB, True) == [200, "mine"]
    run.script(FOREIGN_FRAME, MOUSE)
    outcome = wait_for(lambda: run.script("return window.__foreign;"), what="the foreign frame to finish")
    assert len(outcome) == 2
    time.sleep(0.5)
    # The app's handler never ran, the blob is the page's, and no dialog was asked for.
    assert run.text("counter") == "Clicked 0"
    assert run.session.execute_async_script(OWN_BLOB, False) == [200, "mine"]
    log = run.log_text()
    assert "file dialog" not in log
    for refused in ("__events", "__file_dialog", "appmedia://blob/abc1"):
        assert f"refused a request that is not the page's own: {refused}" in log, refused
    # The page's own click still works.
    run.session.find_element(By.ID, "counter").click()
    run.wait_text("counter", "Clicked 1")


DEEP_INPUT = """
const deep = "[".repeat(100000) + "]".repeat(100000);
window.ipc.postMessage('{"method":"query","params":' + deep + '}');
window.ipc.postMessage('{"method":"edits_applied","params":{"batch_id":1,"error":' + deep + '}}');
const record = JSON.stringify({ name: "no-such-event", element: 0, bubbles: true, data: "DEEP" }).replace('"DEEP"', deep);
const request = new XMLHttpRequest();
request.open("POST", "veltra://index.html/__events", false);
request.setRequestHeader("veltra-data", btoa(record));
request.setRequestHeader("veltra-token", window.ipc.token);
request.send();
return request.status;
"""


def test_deeply_nested_page_input_is_refused_and_the_program_lives(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    assert run.script(DEEP_INPUT) == 200
    wait_for(lambda: run.log_text().count("nested deeper than") >= 3, what="the refusals in the log")
    assert run.process.poll() is None
    run.session.find_element(By.ID, "counter").click()
    run.wait_text("counter", "Clicked 1")
