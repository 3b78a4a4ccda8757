// Desktop bindings: the interpreter the index page builds as
// `window.interpreter`. It reports DOM events to the host as DomEventRecords
// {name, data, element, bubbles}, cancels the default action when the host
// says so, keeps the web view from navigating on link clicks, and talks to the
// host over the IPC channel. Part of the page's module script (see
// interpreter_core.js).
//
// The event transport is the host's: `sendEvent(record)` delivers one record
// and returns the host's answer {preventDefault}. Until one is installed,
// events go nowhere and default actions happen.

// The element id of an event's target: data-veltra-id of the target or of
// its nearest ancestor that has one; null when none has.
function veltraElementIdOf(target) {
  for (let node = target; node; node = node.parentNode) {
    if (node.nodeType === 1 && node.hasAttribute("data-veltra-id")) {
      const text = node.getAttribute("data-veltra-id");
      return /^\d+$/.test(text) ? Number(text) : null;
    }
  }
  return null;
}

class DesktopInterpreter extends VeltraInterpreter {
  constructor(baseUri, headless, { sendEvent = null } = {}) {
    super();
    this.baseUri = baseUri;
    this.headless = headless;
    this.sendEvent = sendEvent;
    this.interceptLinks = false;
    // Listeners sit on every element that has one, so a bubbling event meets
    // several; the host gets it once and bubbles it through its own tree.
    this.delivered = new WeakSet();
  }

  initialize(root) {
    super.initialize(root);
    root.setAttribute("data-veltra-id", "0");
    this.interceptLinks = true;
    const win = root.ownerDocument.defaultView;
    // A file dropped outside an input must never make the web view open it.
    win.addEventListener("dragover", (event) => {
      if (veltraIs(event.target, "Element") && !veltraIs(event.target, "HTMLInputElement")) event.preventDefault();
    });
    win.addEventListener("drop", (event) => {
      if (veltraIs(event.target, "Element")) event.preventDefault();
    });
  }

  sendIpcMessage(method, params = {}) {
    window.ipc.postMessage(JSON.stringify({ method, params }));
  }

  handleEvent(event) {
    const stopPropagation = this.listeners.get(event.currentTarget)?.get(event.type);
    if (stopPropagation === undefined) return;
    if (!this.delivered.has(event)) {
      this.delivered.add(event);
      this.deliver(event);
    }
    if (stopPropagation) event.stopPropagation();
  }

  deliver(event) {
    const record = {
      name: event.type,
      data: serializeEvent(event),
      element: veltraElementIdOf(event.target),
      bubbles: true,
    };
    if (this.post(record)?.preventDefault === true) {
      event.preventDefault();
      return;
    }
    if (this.interceptLinks && event.type === "click") {
      const link = veltraClosest(event.target, "a");
      if (link) {
        event.preventDefault();
        const href = link.getAttribute("href");
        if (href) this.sendIpcMessage("browser_open", { href });
      }
    }
  }

  // A "mounted" element is reported once its batch is applied; it does not
  // bubble to the handlers of its ancestors.
  sendMounted(id) {
    this.post({ name: "mounted", element: id, data: null, bubbles: false });
  }

  // A failing transport must not skip the page-side steps that follow
  // (declared stop-propagation, link interception).
  post(record) {
    if (!this.sendEvent) return null;
    try {
      return this.sendEvent(record);
    } catch (error) {
      console.error("veltra: event not delivered:", error);
      return null;
    }
  }
}
