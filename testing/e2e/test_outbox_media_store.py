"""The outbox media store in the web engine: what the native backend the
wiring installs reads, marks and deletes in the page's IndexedDB."""

from conftest import FIXTURE

# The sender's part (not built yet): a staged record under the nonce.
STAGE = """
const done = arguments[arguments.length - 1];
const request = indexedDB.open("app-chat-outbox-media", 1);
request.onupgradeneeded = () => request.result.createObjectStore("media");
request.onerror = () => done("open failed");
request.onsuccess = () => {
  const db = request.result;
  const tx = db.transaction("media", "readwrite");
  const blob = new Blob([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], { type: "image/png" });
  tx.objectStore("media").put({ blob, mime: "image/png", name: "cat.png", size: 4, multipart_session_token: null }, "e2e-nonce");
  tx.oncomplete = () => { db.close(); done("staged"); };
  tx.onerror = () => done("put failed");
};
"""


# Each step's outcome differs from the one before it, so waiting for it shows
# the step has run.
def outcome_after(run, button, expected):
    run.session.find_element("id", button).click()
    run.wait_text("staged-outcome", expected)


def test_the_staged_bytes_are_read_marked_and_deleted_through_the_page(launch):
    run = launch(FIXTURE, "--app")
    run.wait_text("store-ready", "ready")
    outcome_after(run, "read-staged", "none")
    assert run.session.execute_async_script(STAGE) == "staged"

    outcome_after(run, "read-staged", "image/png|cat.png|4|data:image/png;base64,iVBORw==|")
    outcome_after(run, "store-token", "stored")
    outcome_after(run, "read-staged", "image/png|cat.png|4|data:image/png;base64,iVBORw==|sess-e2e")
    outcome_after(run, "delete-staged", "deleted")
    outcome_after(run, "read-staged", "none")
    outcome_after(run, "store-token", "refused")
    assert run.close() == 0
