// The transfer of prepared bytes to the media service's relay URLs, and
// their discard. The preparation parks its bytes in the page's one slot,
// `window.__app_upload_bytes` = {token, bytes}; each script here acts only
// on the slot of its own preparation's token, so a late preparation that
// refilled the slot is never sent in another upload's place. Each function
// answers exactly once with `channel.send(text)`: "ok", or "ERR:" and why.
// No request here carries the bearer or the device header: the relay URL is
// the credential.

function uploadErrorText(error) {
  if (error && typeof error.message === "string" && error.message !== "") return error.message;
  return String(error);
}

// The bytes of the slot when it holds `token`'s preparation, else null.
function slotBytes(token) {
  const slot = window.__app_upload_bytes;
  if (!slot || typeof slot !== "object" || slot.token !== token) return null;
  return slot.bytes instanceof ArrayBuffer ? slot.bytes : null;
}

function clearSlot(token) {
  try {
    const slot = window.__app_upload_bytes;
    if (slot && typeof slot === "object" && slot.token === token) delete window.__app_upload_bytes;
  } catch (_) {}
}

// Runs `send(bytes)` on the slot's bytes of `token` and answers "ok";
// "ERR:upload_bytes_missing" when the slot holds none of them, "ERR:" and
// why when `send` threw.
async function transferAnswer(channel, token, send) {
  let answer;
  try {
    const bytes = slotBytes(token);
    if (bytes === null) {
      answer = "ERR:upload_bytes_missing";
    } else {
      await send(bytes);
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
  return transferAnswer(channel, token, async (bytes) => {
    clearSlot(token);
    const response = await fetch(putUrl, {
      method: "PUT",
      headers: { "content-type": contentType, "cache-control": "public, max-age=31536000, immutable" },
      body: bytes,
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

// The parts not in `landed`, in order, one at a time. The slot stays until
// the last part is sent, so a fresh session after "expired" finds it again.
function putUploadParts(channel, token, partBytes, partUrlBase, landed) {
  return transferAnswer(channel, token, async (bytes) => {
    const skip = new Set(Array.isArray(landed) ? landed : []);
    const totalParts = Math.max(1, Math.ceil(bytes.byteLength / partBytes));
    for (let partNumber = 1; partNumber <= totalParts; partNumber++) {
      if (skip.has(partNumber)) continue;
      const start = (partNumber - 1) * partBytes;
      const end = Math.min(start + partBytes, bytes.byteLength);
      await putUploadPart(partUrlBase + "/" + partNumber, bytes.slice(start, end));
    }
    clearSlot(token);
  });
}

// Empties the slot when it holds `token`'s bytes; always "ok".
function discardUploadBytes(channel, token) {
  clearSlot(token);
  channel.send("ok");
  return "ok";
}
