// ZIP_LIST_JS: lists a ZIP file's entries. Input: the file URL. Answers the
// JSON text of the entry paths in the archive's order, folders left out;
// "__app_zip_too_large__" when an entry or the whole passes the caps (then
// nothing is kept); "[]" for every failure. The unzipped files stay in
// window.__appZipCache[url] for the entry downloads.
async function listZip(url) {
  try {
    const unzipped = await unzipCapped(url);
    if (!unzipped) return "[]";
    if (unzipped.tooLarge) return "__app_zip_too_large__";
    window.__appZipCache = window.__appZipCache || {};
    window.__appZipCache[url] = unzipped.files;
    return JSON.stringify(unzipped.order.filter((path) => !path.endsWith("/")));
  } catch (_) {
    return "[]";
  }
}

veltra.send(await listZip(await veltra.recv()));
