// Shared by the archive listing and the archive entry download: the page's
// archive library (loaded once, its worker beside it under "/libarchivejs/")
// and an entry's path as both scripts name it.
const ARCHIVE_MODULE = "/libarchivejs/libarchive.js";
const ARCHIVE_WORKER = "/libarchivejs/worker-bundle.js";

async function appArchiveLibrary() {
  const library = await import(ARCHIVE_MODULE);
  if (library && library.Archive) {
    try {
      library.Archive.init({ workerUrl: ARCHIVE_WORKER });
    } catch (_) {
      // A second start is harmless.
    }
  }
  return library || {};
}

const archiveEntryPath = (entry) => ((entry && entry.path) || "") + ((entry && entry.file && entry.file.name) || "");
