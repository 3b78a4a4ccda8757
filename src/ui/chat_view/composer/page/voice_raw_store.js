// Keeps a recorded voice note's bytes in the attachment staging store until
// its upload: follows the staging prelude (staging_db.js). `request` is
// {id, dataUrl}; the bytes go in as one Blob of the data URL's type under
// the key `id`. Answers "ok", "ERR:bad_data_url" for a text without ",",
// else "ERR:" and why the write failed ("idb_put", "idb_abort" when the
// transaction gives no reason).

function voiceDataUrlBytes(header, payload) {
  if (header.includes(";base64")) {
    const binary = atob(payload);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  return new TextEncoder().encode(decodeURIComponent(payload));
}

function putVoiceRaw(db, id, blob) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction("raw", "readwrite");
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error || new Error("idb_put"));
    tx.onabort = () => reject(tx.error || new Error("idb_abort"));
    tx.objectStore("raw").put(blob, id);
  });
}

async function storeVoiceRaw(request) {
  let db = null;
  try {
    const dataUrl = String(request && request.dataUrl != null ? request.dataUrl : "");
    const comma = dataUrl.indexOf(",");
    if (comma < 0) return "ERR:bad_data_url";
    const header = dataUrl.slice(0, comma);
    let mime = "application/octet-stream";
    if (header.startsWith("data:")) {
      const type = header.slice(5).split(";")[0];
      if (type) mime = type;
    }
    const blob = new Blob([voiceDataUrlBytes(header, dataUrl.slice(comma + 1))], { type: mime });
    db = await attachRawDb();
    await putVoiceRaw(db, String(request.id), blob);
    return "ok";
  } catch (error) {
    return "ERR:" + (error && error.message ? error.message : String(error));
  } finally {
    if (db) db.close();
  }
}
