// ZIP_ENTRY_DOWNLOAD_JS: saves one entry of a listed ZIP. Input {url,
// entry}. Reads the unzipped files that the listing kept, or unzips the
// file again under the same caps; the entry is saved under its last path
// part (or "file"). Answers nothing; every failure is silent.
async function saveZipEntry(input) {
  try {
    const url = input.url;
    window.__appZipCache = window.__appZipCache || {};
    let files = window.__appZipCache[url];
    if (!files) {
      const unzipped = await unzipCapped(url);
      if (!unzipped || unzipped.tooLarge) return;
      files = unzipped.files;
      window.__appZipCache[url] = files;
    }
    const bytes = files[input.entry];
    if (!bytes) return;
    const href = URL.createObjectURL(new Blob([bytes]));
    const anchor = document.createElement("a");
    anchor.href = href;
    anchor.download = String(input.entry).split("/").pop() || "file";
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(() => URL.revokeObjectURL(href), 2000);
  } catch (_) {
    // Nothing to report: the viewer shows no failure for an entry.
  }
}

await saveZipEntry(await veltra.recv());
