// The page's stores of media bytes that wait for their upload: the prelude of
// every evaluated script that touches one. Its functions belong to the script
// that starts with it; nothing is left on the page.

// Opens the database `name` at version 1, creating the object store
// `storeName` on upgrade. Rejects with the request's error (or "idb_open"),
// with "idb_blocked", or after 5 s with "idb_open_timeout"; the first outcome
// counts, and a connection that opens after it is closed again.
function openStagingDb(name, storeName) {
  return new Promise((resolve, reject) => {
    let settled = false;
    let timer = null;
    const settle = (finish, value) => {
      if (settled) return false;
      settled = true;
      clearTimeout(timer);
      finish(value);
      return true;
    };
    timer = setTimeout(() => settle(reject, new Error("idb_open_timeout")), 5000);
    let request;
    try {
      request = indexedDB.open(name, 1);
    } catch (error) {
      settle(reject, error);
      return;
    }
    request.onupgradeneeded = () => {
      try {
        const db = request.result;
        if (!db.objectStoreNames.contains(storeName)) db.createObjectStore(storeName);
      } catch (_) {}
    };
    request.onsuccess = () => {
      if (!settle(resolve, request.result)) request.result.close();
    };
    request.onerror = () => settle(reject, request.error || new Error("idb_open"));
    request.onblocked = () => settle(reject, new Error("idb_blocked"));
  });
}

// Runs `work(store)` in one transaction of `storeName` and resolves with what
// it returned once the transaction has completed; a failed or aborted
// transaction rejects with its error, or with `what` or "abort".
function stagingTransaction(db, storeName, mode, what, work) {
  return new Promise((resolve, reject) => {
    let outcome;
    const tx = db.transaction(storeName, mode);
    tx.oncomplete = () => resolve(typeof outcome === "function" ? outcome() : outcome);
    tx.onerror = () => reject(tx.error || new Error(what));
    tx.onabort = () => reject(tx.error || new Error("abort"));
    outcome = work(tx.objectStore(storeName));
  });
}

// Runs `step(db)` on the opened database and closes it afterwards; "ERR"
// when anything failed.
async function withStagingDb(open, step) {
  let db = null;
  try {
    db = await open();
    return await step(db);
  } catch (_) {
    return "ERR";
  } finally {
    if (db) db.close();
  }
}

// The attachment staging store: picked files and recorded voice notes by
// their staged id.
function attachRawDb() {
  return openStagingDb("app-chat-attach-raw", "raw");
}

// Deletes one staged file: "ok", or "ERR" when anything failed.
function deleteAttachRaw(id) {
  return withStagingDb(attachRawDb, (db) =>
    stagingTransaction(db, "raw", "readwrite", "delete", (store) => {
      store.delete(id);
      return "ok";
    }),
  );
}
