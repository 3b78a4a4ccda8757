// Staging of picked files: each file, as the engine's own File object, goes
// into the attachment staging store under a fresh id, and the native side
// gets one description per file. Follows the staging prelude
// (staging_db.js); `channel` is the evaluation's `veltra`. Each staging
// answers exactly once with `channel.send(text)`: the JSON list of
// descriptions, "" when nothing was picked, or "ERR:" and the reason.

// A staged file's id: 16 random bytes as 32 lower-case hex digits.
function hex32() {
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

function stagingErrorText(error) {
  if (error && typeof error.message === "string" && error.message !== "") return error.message;
  return String(error);
}

// The object URL the page can show the file by while it lives (never
// revoked); null where the engine makes none.
function stagedPreviewUrl(file) {
  try {
    return URL.createObjectURL(file);
  } catch (_) {
    return null;
  }
}

// Puts each file in its own transaction, in order, and resolves with their
// descriptions. When one fails, the files this call has already put are
// deleted again (nothing else knows their ids) and the failure is passed on.
async function stageFiles(files) {
  const db = await attachRawDb();
  const ids = [];
  try {
    for (const file of files) {
      const id = hex32();
      await stagingTransaction(db, "raw", "readwrite", "put", (store) => {
        store.put(file, id);
      });
      ids.push(id);
    }
  } catch (error) {
    if (ids.length > 0) {
      try {
        await stagingTransaction(db, "raw", "readwrite", "delete", (store) => {
          for (const id of ids) store.delete(id);
        });
      } catch (_) {}
    }
    throw error;
  } finally {
    db.close();
  }
  return files.map((file, at) => ({
    id: ids[at],
    mime: file.type || "application/octet-stream",
    file_name: file.name || "",
    byte_size: file.size,
    preview_url: stagedPreviewUrl(file),
  }));
}

// The answer for the files taken from an input.
async function stagingAnswer(files) {
  try {
    return JSON.stringify(await stageFiles(files));
  } catch (error) {
    return "ERR:" + stagingErrorText(error);
  }
}

// Opens the engine's file chooser with an input of our own (several files;
// `accept` filters when not empty) and stages what was picked. Resolves with
// the answer once it is sent.
function stagePickedFiles(channel, accept) {
  return new Promise((resolve) => {
    const input = document.createElement("input");
    input.type = "file";
    input.multiple = true;
    if (accept) input.accept = accept;
    input.style.display = "none";

    // The first outcome answers; a later one (a change after the fallback
    // gave up, say) sends nothing and stages nothing.
    let decided = false;
    const decide = () => {
      if (decided) return false;
      decided = true;
      window.removeEventListener("focus", onFocus);
      return true;
    };
    const answer = (text) => {
      channel.send(text);
      resolve(text);
    };
    const filesOf = () => Array.from(input.files || []);

    input.addEventListener("change", async () => {
      const files = filesOf();
      if (files.length === 0) {
        if (decide()) answer("");
        return;
      }
      if (!decide()) {
        input.remove();
        return;
      }
      const text = await stagingAnswer(files);
      input.remove();
      answer(text);
    });
    input.addEventListener("cancel", () => {
      if (decide()) answer("");
    });
    // Engines that report no cancel: the window gets its focus back when the
    // chooser closes; a change, if any, has come by 300 ms later.
    function onFocus() {
      window.removeEventListener("focus", onFocus);
      setTimeout(() => {
        if (filesOf().length > 0) return;
        input.remove();
        if (decide()) answer("");
      }, 300);
    }
    window.addEventListener("focus", onFocus);

    document.body.appendChild(input);
    input.click();
  });
}

// Stages the files already chosen in the page's input of that element id;
// its value is cleared before the answer, so choosing the same file again
// fires a change. No such input, or no files: "".
async function stagePickedImage(channel, inputId) {
  const input = document.getElementById(inputId);
  const isFileInput = input !== null && input.tagName === "INPUT" && input.type === "file";
  const files = isFileInput ? Array.from(input.files || []) : [];
  const text = files.length > 0 ? await stagingAnswer(files) : "";
  if (isFileInput) input.value = "";
  channel.send(text);
  return text;
}
