// CONVERT_PDF_JS: has the chat API convert a Word or PowerPoint document to
// PDF. The native side puts `CHAT_API_BASE` (the chat API's origin, a JSON
// string) in front of this text. Input {url, name, token}. Answers the PDF's
// URL, or empty text for every failure; a converted URL is kept for the page's
// life, so a second view of the same file posts nothing.
async function convertToPdf(input) {
  try {
    window.__appPdfCache = window.__appPdfCache || {};
    const cached = window.__appPdfCache[input.url];
    if (cached) return cached;
    if (!input.token) return "";
    const source = await fetch(input.url, {});
    if (!source.ok) return "";
    const bytes = await source.arrayBuffer();
    const reply = await fetch(
      CHAT_API_BASE + "/v1/convert/office-to-pdf?name=" + encodeURIComponent(input.name || ""),
      {
        method: "POST",
        headers: { Authorization: "Bearer " + input.token, "Content-Type": "application/octet-stream" },
        body: bytes,
      }
    );
    if (!reply.ok) return "";
    const answer = await reply.json();
    const url = answer && typeof answer.url === "string" ? answer.url : "";
    if (!url) return "";
    window.__appPdfCache[input.url] = url;
    return url;
  } catch (_) {
    return "";
  }
}

veltra.send(await convertToPdf(await veltra.recv()));
