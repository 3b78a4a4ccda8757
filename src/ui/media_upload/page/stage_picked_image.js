// Stages the files already chosen in the page's file input `inputId` (sent
// by the native side) in the attachment staging store, one fresh 32-hex-digit
// id each, and answers their descriptions as JSON text: "" when the input is
// missing or holds no file, "ERR:" and the message when storing failed. The
// input's value is cleared afterwards, so picking the same file again fires a
// change. Runs after the staging prelude (attachRawDb, stagingTransaction).
function hex32() {
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

const inputId = await veltra.recv();
const input = document.getElementById(String(inputId));
const files = input && input.files ? Array.from(input.files) : [];
let answer = "";
if (files.length > 0) {
  let db = null;
  try {
    db = await attachRawDb();
    const items = [];
    for (const file of files) {
      const id = hex32();
      await stagingTransaction(db, "raw", "readwrite", "put", (store) => {
        store.put(file, id);
      });
      items.push({
        id,
        mime: file.type || "application/octet-stream",
        file_name: file.name || "",
        byte_size: file.size,
        preview_url: typeof URL.createObjectURL === "function" ? URL.createObjectURL(file) : null,
      });
    }
    answer = JSON.stringify(items);
  } catch (error) {
    answer = "ERR:" + ((error && error.message) || String(error));
  } finally {
    if (db) db.close();
  }
}
try {
  if (input) input.value = "";
} catch (_) {}
veltra.send(answer);
