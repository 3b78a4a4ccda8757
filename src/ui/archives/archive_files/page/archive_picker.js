// Reads the file picked in the archive import's file input and answers once
// with `channel.send(text)`: "" when the input holds no file, "ERR:" and a
// reason, or the JSON text of {name, text} for a text file or {name, zip_b64}
// for a .zip (its bytes in standard Base64). A .zip over 64 MiB and a text
// over 128 MiB are refused before a byte is read. Once a file was handled
// the input is cleared, so picking the same file again is a change again.

const ARCHIVE_MAX_ZIP_BYTES = 67108864;
const ARCHIVE_MAX_TEXT_BYTES = 134217728;
const ARCHIVE_CHUNK_BYTES = 32768;

function archiveIsZip(file) {
  const type = file.type || "";
  return /\.zip$/i.test(file.name || "") || type === "application/zip" || type === "application/x-zip-compressed";
}

// Base64 of the bytes, the binary string built a slice at a time so that no
// one call gets too many arguments.
function archiveBase64(bytes) {
  let binary = "";
  for (let at = 0; at < bytes.length; at += ARCHIVE_CHUNK_BYTES) {
    binary += String.fromCharCode.apply(null, bytes.subarray(at, at + ARCHIVE_CHUNK_BYTES));
  }
  return btoa(binary);
}

async function archiveAnswer(input) {
  const file = input.files[0];
  if (archiveIsZip(file)) {
    if (file.size > ARCHIVE_MAX_ZIP_BYTES) return "ERR:zip_too_large";
    const bytes = new Uint8Array(await file.arrayBuffer());
    return JSON.stringify({ name: file.name, zip_b64: archiveBase64(bytes) });
  }
  if (file.size > ARCHIVE_MAX_TEXT_BYTES) return "ERR:text_too_large";
  return JSON.stringify({ name: file.name, text: await file.text() });
}

async function pickArchiveFile(channel, doc) {
  let answer;
  try {
    const input = doc.getElementById("archive-import-file");
    if (!input || !input.files || input.files.length === 0) {
      answer = "";
    } else {
      try {
        answer = await archiveAnswer(input);
      } finally {
        input.value = "";
      }
    }
  } catch (error) {
    const message = error && typeof error.message === "string" ? error.message : String(error);
    answer = "ERR:" + message;
  }
  channel.send(answer);
}
