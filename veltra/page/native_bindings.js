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
    this.pendingMove = null; // the pointer move waiting for the next frame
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
    // A managed file input opens the host's native panel, never the engine's,
    // unless it carries data-veltra-page-files: the page reads that input's
    // files itself, so the engine's chooser fills it with the files proper
    // (the host's panel gives paths only).
    win.addEventListener("click", (event) => this.openFileDialog(event));
  }

  async openFileDialog(event) {
    const input = event.target;
    if (!veltraIs(input, "HTMLInputElement") || input.getAttribute("type") !== "file") return;
    const element = veltraElementIdOf(input);
    if (element === null || input.hasAttribute("data-veltra-page-files")) return;
    event.preventDefault();
    const contents = veltraFormFields({ target: input, type: "change" });
    const request = {
      accept: input.hasAttribute("accept") ? input.getAttribute("accept") : null,
      multiple: input.hasAttribute("multiple"),
      directory: input.getAttribute("webkitdirectory") === "true",
      event: "change&input",
      target: element,
      bubbles: event.bubbles,
      target_name: input.getAttribute("name") ?? "",
      values: contents.values,
    };
    let answer;
    try {
      answer = await this.fetchAgainstHost("__file_dialog", request);
    } catch (error) {
      console.error("veltra: file dialog failed:", error);
      return; // the input keeps its files
    }
    const files = answer.values
      .filter((entry) => entry.key === request.target_name && entry.file)
      .map((entry) => new File([], entry.file.path, {
        type: entry.file.content_type ?? "",
        lastModified: entry.file.last_modified,
      }));
    const list = new DataTransfer();
    for (const file of files) list.items.add(file);
    input.files = list.files;
    contents.values = answer.values;
    for (const name of ["input", "change"]) this.post({ name, data: contents, element, bubbles: request.bubbles });
  }

  // GET <base>/<name> with the request as Base64 of its UTF-8 JSON in the
  // header x-veltra-data, and the window's token (the host answers only its
  // own page); the JSON answer, or an error for any other.
  async fetchAgainstHost(name, request) {
    const utf8 = new TextEncoder().encode(JSON.stringify(request));
    let binary = "";
    for (let i = 0; i < utf8.length; i += 0x8000) binary += String.fromCharCode.apply(null, utf8.subarray(i, i + 0x8000));
    const response = await fetch(this.baseUri + "/" + name, {
      headers: { "x-veltra-data": btoa(binary), "veltra-token": window.ipc?.token ?? "" },
    });
    if (!response.ok) throw new Error(`${name}: ${response.status} ${await response.text()}`);
    return response.json();
  }

  sendIpcMessage(method, params = {}) {
    window.ipc.postMessage(JSON.stringify({ method, params }));
  }

  // Once per DOM event that an element listens for; the host bubbles it
  // through its own tree. Pointer moves are coalesced: the last one of each
  // animation frame is reported then (so a drag stays smooth however fast
  // the pointer reports), and any other event first reports a move still
  // waiting, so the host sees them in order. A coalesced move's default
  // action cannot wait for the host's answer; a pointer move has none.
  handleEvent(event) {
    if (event.type === "pointermove") {
      this.queuePointerMove(event);
      return;
    }
    this.flushPointerMove();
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

  queuePointerMove(event) {
    const waiting = this.pendingMove != null;
    this.pendingMove = {
      name: event.type,
      data: serializeEvent(event),
      element: veltraElementIdOf(event.target),
      bubbles: true,
    };
    if (waiting) return;
    const win = event.target?.ownerDocument?.defaultView ?? globalThis;
    const nextFrame = typeof win.requestAnimationFrame === "function"
      ? (fn) => win.requestAnimationFrame(fn)
      : (fn) => setTimeout(fn, 16);
    nextFrame(() => this.flushPointerMove());
  }

  flushPointerMove() {
    const record = this.pendingMove;
    this.pendingMove = null;
    if (record) this.post(record);
  }

  // A "mounted" element is reported once its batch is applied; it does not
  // bubble to the handlers of its ancestors.
  sendMounted(id) {
    this.post({ name: "mounted", element: id, data: null, bubbles: false });
  }

  // Element helpers of the host's element queries (each called by one
  // evaluated script with a virtual DOM element id). An id that no longer
  // names an HTML element reads as undefined and acts as false.
  htmlElementOf(id) {
    const node = this.nodes[id];
    return veltraIs(node, "HTMLElement") ? node : null;
  }

  getScrollLeft(id) {
    return this.htmlElementOf(id)?.scrollLeft;
  }

  getScrollTop(id) {
    return this.htmlElementOf(id)?.scrollTop;
  }

  getScrollWidth(id) {
    return this.htmlElementOf(id)?.scrollWidth;
  }

  getScrollHeight(id) {
    return this.htmlElementOf(id)?.scrollHeight;
  }

  getClientRect(id) {
    const el = this.htmlElementOf(id);
    if (!el) return undefined;
    const rect = el.getBoundingClientRect();
    return { type: "GetClientRect", origin: [rect.x, rect.y], size: [rect.width, rect.height] };
  }

  scrollTo(id, options) {
    const el = this.htmlElementOf(id);
    if (!el) return false;
    el.scrollIntoView({ behavior: options.behavior, block: options.vertical, inline: options.horizontal });
    return true;
  }

  scroll(id, x, y, behavior) {
    const el = this.htmlElementOf(id);
    if (!el) return false;
    el.scrollTo({ left: x, top: y, behavior });
    return true;
  }

  setFocus(id, focus) {
    const el = this.htmlElementOf(id);
    if (!el) return false;
    if (focus) el.focus();
    else el.blur();
    return true;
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
