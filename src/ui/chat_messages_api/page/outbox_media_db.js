// The outbox media database: the bytes of queued media messages, keyed by
// the message's client nonce, as {blob, mime, name, size,
// multipart_session_token}. Follows the staging-store prelude; the native
// side appends one call and returns its answer.

function outboxMediaDb() {
  return openStagingDb("app-chat-outbox-media", "media");
}

function blobDataUrl(blob) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error || new Error("read"));
    reader.readAsDataURL(blob);
  });
}

// The staged record of `nonce` as JSON text {mime, name, size, data_url,
// multipart_session_token}, or "null" when there is none or it cannot be
// read.
async function readOutboxMedia(nonce) {
  let db = null;
  try {
    db = await outboxMediaDb();
    const record = await stagingTransaction(db, "media", "readonly", "get", (store) => {
      const request = store.get(nonce);
      return () => request.result;
    });
    if (!record || typeof record !== "object" || !(record.blob instanceof Blob)) return "null";
    const token = record.multipart_session_token;
    return JSON.stringify({
      mime: typeof record.mime === "string" && record.mime ? record.mime : record.blob.type,
      name: typeof record.name === "string" ? record.name : "",
      size: record.blob.size,
      data_url: await blobDataUrl(record.blob),
      multipart_session_token: typeof token === "string" && token ? token : null,
    });
  } catch (_) {
    return "null";
  } finally {
    if (db) db.close();
  }
}

// The staged bytes of a queued message: the attachment staging store first
// (the picked file or recorded voice note under the nonce, described as
// {staged_attachment: true, mime, name, size}; its bytes stay in the page),
// else the outbox media database's record as readOutboxMedia answers it.
async function readStagedMedia(nonce) {
  let db = null;
  try {
    db = await attachRawDb();
    const file = await stagingTransaction(db, "raw", "readonly", "get", (store) => {
      const request = store.get(nonce);
      return () => request.result;
    });
    if (file && typeof file === "object" && typeof file.size === "number") {
      return JSON.stringify({
        staged_attachment: true,
        mime: typeof file.type === "string" && file.type ? file.type : "application/octet-stream",
        name: typeof file.name === "string" ? file.name : "",
        size: file.size,
      });
    }
  } catch (_) {
    // The staging store cannot be read: the outbox database may still hold it.
  } finally {
    if (db) db.close();
  }
  return readOutboxMedia(nonce);
}

// Forgets the staged record of `nonce`: "ok", or "ERR" when anything failed.
function deleteOutboxMedia(nonce) {
  return withStagingDb(outboxMediaDb, (db) =>
    stagingTransaction(db, "media", "readwrite", "delete", (store) => {
      store.delete(nonce);
      return "ok";
    }),
  );
}

// Keeps a multipart session token in the staged record of `nonce`, so that a
// later pass resumes the upload: "ok", or "ERR" when there is no such record
// or anything failed. The read and the write share one transaction.
function storeOutboxResumeToken(nonce, token) {
  return withStagingDb(outboxMediaDb, (db) =>
    stagingTransaction(db, "media", "readwrite", "put", (store) => {
      let stored = false;
      const request = store.get(nonce);
      request.onsuccess = () => {
        const record = request.result;
        if (!record || typeof record !== "object") return;
        record.multipart_session_token = token;
        store.put(record, nonce);
        stored = true;
      };
      return () => (stored ? "ok" : "ERR");
    }),
  );
}
