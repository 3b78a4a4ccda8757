// The archive entry download: saves one entry of an archive that the
// listing opened in this page. The native side puts `url` and `entryPath`
// (JSON strings) in front of this text. Answers nothing; every failure is
// silent.
async function saveArchiveEntry() {
  try {
    const archive = (window.__appLibArchive || {})[url];
    if (!archive) return;
    const entries = await archive.getFilesArray();
    const entry = entries.find((candidate) => archiveEntryPath(candidate) === entryPath);
    if (!entry) return;
    // The library extracts one entry by its path inside the archive.
    const file = await entry.file.extract();
    const anchor = document.createElement("a");
    anchor.href = URL.createObjectURL(file);
    anchor.download = (entry.file && entry.file.name) || "file";
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
  } catch (_) {
    // Nothing to report: the viewer shows no failure for an entry.
  }
}

await saveArchiveEntry();
