// DOWNLOAD_WHOLE_FILE_JS: saves a whole file (after the resumable
// downloader, so a cut download continues on the next press). Input {url,
// name}. Answers a status text for the native log.
async function downloadWholeFile(input) {
  try {
    // From the network: a frame that showed the file (the PDF view) leaves
    // the engine's cache holding its answer without the CORS headers that
    // a page fetch needs, and the engine would answer from there.
    const blob = await window.__app_resumable_dl.fetch(input.url, { cache: "reload" });
    if (!blob) return "fetch_returned_null (network/CORS/credentials failure inside the resumable fetch)";
    const href = URL.createObjectURL(blob);
    const anchor = document.createElement("a");
    anchor.href = href;
    anchor.download = input.name || "file";
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(() => URL.revokeObjectURL(href), 2000);
    return "ok: fetched+clicked, blob_size=" + blob.size + " blob_type=" + blob.type;
  } catch (error) {
    return "threw: " + ((error && error.message) || String(error));
  }
}

veltra.send(await downloadWholeFile(await veltra.recv()));
