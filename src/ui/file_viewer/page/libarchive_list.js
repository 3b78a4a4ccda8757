// LIBARCHIVE_LIST_JS: lists the entries of a RAR, 7z, tar or other archive
// with the page's archive library. Input: the file URL. Answers the JSON
// text of the entry paths, or "[]" for every failure. The opened archive
// stays in window.__appLibArchive[url] for the entry downloads.
async function listArchive(url) {
  try {
    const { Archive } = await appArchiveLibrary();
    if (!Archive) return "[]";
    const reply = await fetch(url, {});
    if (!reply.ok) return "[]";
    const archive = await Archive.open(await reply.blob());
    const entries = await archive.getFilesArray();
    window.__appLibArchive = window.__appLibArchive || {};
    window.__appLibArchive[url] = archive;
    const paths = entries.map((entry) => archiveEntryPath(entry)).filter((path) => path !== "");
    return JSON.stringify(paths);
  } catch (_) {
    return "[]";
  }
}

veltra.send(await listArchive(await veltra.recv()));
