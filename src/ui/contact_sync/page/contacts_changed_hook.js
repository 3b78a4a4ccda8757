// Defines window.appContactsChanged(json), which the host's address-book
// bridge calls with the contacts as a JSON text: each non-empty text goes to
// the native side. Nothing it is given may throw into the caller. The script
// never returns, so its channel stays open for the life of the page.
window.appContactsChanged = function (json) {
  try {
    const text = String(json || "");
    if (text !== "") veltra.send(text);
  } catch (_) {}
};
await new Promise(() => {});
