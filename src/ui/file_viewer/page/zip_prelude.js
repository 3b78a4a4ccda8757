// Shared by the ZIP listing and the ZIP entry download (after the
// resumable downloader and the ZIP directory reader, before their own text): loads the page's ZIP
// library on first need, and unzips one file under two caps. Both caps are
// checked against each entry's declared size before it is inflated, and
// against its real size after: an entry that inflated past its declared
// size is a lying directory, and counts as too large.
const SINGLE_CAP = 128 * 1024 * 1024;
const TOTAL_CAP = 256 * 1024 * 1024;
const FFLATE_SRC = "/fflate/fflate.js";

// Adds the library's <script> once per page; resolves whether `fflate` is there.
function loadZipLibrary() {
  if (window.fflate) return Promise.resolve(true);
  if (!window.__appFflateLoading) {
    window.__appFflateLoading = new Promise((resolve) => {
      const script = document.createElement("script");
      script.src = FFLATE_SRC;
      script.onload = () => resolve(!!window.fflate);
      script.onerror = () => {
        window.__appFflateLoading = null;
        script.remove();
        resolve(false);
      };
      document.head.appendChild(script);
    });
  }
  return window.__appFflateLoading;
}

// {files: {path: bytes}, order: [path]} | {tooLarge: true} | null (no
// library, no file, or not a ZIP).
async function unzipCapped(url) {
  if (!(await loadZipLibrary())) return null;
  const blob = await window.__app_resumable_dl.fetch(url, {});
  if (!blob) return null;
  const bytes = new Uint8Array(await blob.arrayBuffer());
  // The library refuses an entry that claims far more than its compressed
  // bytes could give before asking the filter: the directory's sizes are
  // checked here first, so such a file is too large rather than unreadable.
  const directory = readZipDirectory(bytes);
  if (directory) {
    let claimed = 0;
    for (const entry of directory.entries.values()) {
      claimed += entry.usize;
      if (entry.usize > SINGLE_CAP || claimed > TOTAL_CAP) return { tooLarge: true };
    }
  }
  const declared = new Map();
  let total = 0;
  let overflow = false;
  const filter = (entry) => {
    total += entry.originalSize;
    if (entry.originalSize > SINGLE_CAP || total > TOTAL_CAP) {
      overflow = true;
      return false;
    }
    declared.set(entry.name, entry.originalSize);
    return true;
  };
  const files = await new Promise((resolve, reject) =>
    window.fflate.unzip(bytes, { filter }, (error, out) => (error ? reject(error) : resolve(out)))
  );
  if (overflow) return { tooLarge: true };
  let real = 0;
  for (const [path, data] of Object.entries(files)) {
    real += data.length;
    if (data.length > (declared.get(path) ?? 0) || data.length > SINGLE_CAP || real > TOTAL_CAP) {
      return { tooLarge: true };
    }
  }
  // The directory's order: inflated entries come back as they finish.
  return { files, order: [...declared.keys()].filter((path) => path in files) };
}
