// The transfer of prepared bytes to the media service's relay URLs, and
// their discard. The preparation parks its Blob in a slot of its own,
// `window.__app_upload_slots` = Map(token -> Blob); each script here acts
// only on the slot of its own preparation's token, so uploads running at
// once never send or drop each other's bytes. A body is the Blob or a slice
// of it, which the engine reads from its file as it sends: the page never
// holds the bytes. Each function answers exactly once with
// `channel.send(text)`: "ok", or "ERR:" and why. No request here carries the
// bearer or the device header: the relay URL is the credential.

function uploadErrorText(error) {
  if (error && typeof error.message === "string" && error.message !== "") return error.message;
  return String(error);
}

// The Blob in the slot `token`, else null.
function slotBlob(token) {
  const slots = window.__app_upload_slots;
  if (!(slots instanceof Map)) return null;
  const blob = slots.get(token);
  return blob instanceof Blob ? blob : null;
}

function clearSlot(token) {
  try {
    const slots = window.__app_upload_slots;
    if (slots instanceof Map) slots.delete(token);
  } catch (_) {}
}

// Runs `send(blob)` on the Blob in the slot `token` and answers "ok";
// "ERR:upload_bytes_missing" when there is no such slot, "ERR:" and why when
// `send` threw.
async function transferAnswer(channel, token, send) {
  let answer;
  try {
    const blob = slotBlob(token);
    if (blob === null) {
      answer = "ERR:upload_bytes_missing";
    } else {
      await send(blob);
      answer = "ok";
    }
  } catch (error) {
    answer = "ERR:" + uploadErrorText(error);
  }
  channel.send(answer);
  return answer;
}

// One PUT of the whole object. The slot is emptied before sending.
function putSingleUpload(channel, token, putUrl, contentType) {
  return transferAnswer(channel, token, async (blob) => {
    clearSlot(token);
    const response = await fetch(putUrl, {
      method: "PUT",
      headers: { "content-type": contentType, "cache-control": "public, max-age=31536000, immutable" },
      body: blob,
    });
    if (!response.ok) throw new Error("b2_put_failed_" + response.status);
  });
}

function uploadPause(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// One part, up to three attempts; 410 ends them at once with "expired".
async function putUploadPart(url, body) {
  let lastError = null;
  for (let attempt = 1; attempt <= 3; attempt++) {
    try {
      const response = await fetch(url, { method: "PUT", body });
      if (response.status === 410) throw new Error("expired");
      if (!response.ok) throw new Error("put_part_http_" + response.status);
      return;
    } catch (error) {
      if (uploadErrorText(error) === "expired") throw error;
      lastError = error;
      if (attempt < 3) await uploadPause(500 * attempt);
    }
  }
  throw lastError || new Error("put_part_failed");
}

// The parts not in `landed`, in order, one at a time, each a slice of the
// Blob. The slot stays until the last part is sent, so a fresh session after
// "expired" finds it again.
function putUploadParts(channel, token, partBytes, partUrlBase, landed) {
  return transferAnswer(channel, token, async (blob) => {
    const skip = new Set(Array.isArray(landed) ? landed : []);
    const totalParts = Math.max(1, Math.ceil(blob.size / partBytes));
    for (let partNumber = 1; partNumber <= totalParts; partNumber++) {
      if (skip.has(partNumber)) continue;
      const start = (partNumber - 1) * partBytes;
      const end = Math.min(start + partBytes, blob.size);
      await putUploadPart(partUrlBase + "/" + partNumber, blob.slice(start, end));
    }
    clearSlot(token);
  });
}

// Empties the slot `token`; always "ok".
function discardUploadBytes(channel, token) {
  clearSlot(token);
  channel.send("ok");
  return "ok";
}
