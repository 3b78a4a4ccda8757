// Saves the chat export. The native side writes two constants in front of
// this text: __exportDoc (the HTML document) and __exportName (its file
// name). Photos linked by http(s) are fetched from the cache, scaled to at
// most 1,024 px on their long edge and embedded as JPEG until 24 Mi
// characters of picture data are embedded; a picture that fails keeps its
// address. The file goes to the share sheet when the engine can share it,
// else to a download anchor. Answers nothing.
const EMBED_CAP = 24 * 1024 * 1024;
const MAX_EDGE = 1024;

const loadImage = (url) =>
  new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error("image"));
    img.src = url;
  });

const embedPicture = async (img) => {
  const response = await fetch(img.getAttribute("src"), { cache: "force-cache" });
  if (!response.ok) return "";
  const objectUrl = URL.createObjectURL(await response.blob());
  try {
    const picture = await loadImage(objectUrl);
    const w = picture.naturalWidth || picture.width;
    const h = picture.naturalHeight || picture.height;
    if (!w || !h) return "";
    const scale = Math.min(1, MAX_EDGE / Math.max(w, h));
    const canvas = document.createElement("canvas");
    canvas.width = Math.max(1, Math.round(w * scale));
    canvas.height = Math.max(1, Math.round(h * scale));
    canvas.getContext("2d").drawImage(picture, 0, 0, canvas.width, canvas.height);
    return canvas.toDataURL("image/jpeg", 0.82);
  } finally {
    URL.revokeObjectURL(objectUrl);
  }
};

const embedPictures = async (text) => {
  let parsed;
  try {
    parsed = new DOMParser().parseFromString(text, "text/html");
  } catch (_) {
    return text;
  }
  let total = 0;
  for (const img of parsed.querySelectorAll("img.att")) {
    if (total >= EMBED_CAP) break;
    const src = img.getAttribute("src") || "";
    if (!/^https?:/i.test(src)) continue;
    try {
      const data = await embedPicture(img);
      if (data && data.startsWith("data:")) {
        img.setAttribute("src", data);
        total += data.length;
      }
    } catch (_) {}
  }
  return "<!doctype html>" + parsed.documentElement.outerHTML;
};

try {
  const html = await embedPictures(__exportDoc);
  const blob = new Blob([html], { type: "text/html" });
  const file = new File([blob], __exportName, { type: "text/html" });
  let shared = false;
  try {
    shared =
      typeof navigator.canShare === "function" &&
      typeof navigator.share === "function" &&
      navigator.canShare({ files: [file] });
  } catch (_) {
    shared = false;
  }
  if (shared) {
    navigator.share({ files: [file], title: "Tavik Chat export" }).catch(() => {});
  } else {
    const url = URL.createObjectURL(blob);
    const a = document.createElement("a");
    a.href = url;
    a.download = __exportName;
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    setTimeout(() => {
      URL.revokeObjectURL(url);
      a.remove();
    }, 1500);
  }
} catch (_) {
  console.error("chat export failed");
}
