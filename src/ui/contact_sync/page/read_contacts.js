// Asks the host's address-book bridge, when the page has one, to read the
// address book; its answer comes later through window.appContactsChanged.
// Nothing here may fail the caller: a throwing or rejecting bridge is ignored.
try {
  if (typeof window.__app_read_contacts === "function") {
    const pending = window.__app_read_contacts();
    if (pending && typeof pending.catch === "function") pending.catch(() => {});
  }
} catch (_) {}
