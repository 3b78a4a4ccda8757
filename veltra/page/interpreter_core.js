// Interpreter core: applies mutation batches (the binary format documented in
// veltra/dom/mutation_writer.h) to the page's DOM and keeps the node table,
// the string table and the listener table.
//
// The page runs interpreter_core.js, event_payloads.js and native_bindings.js
// as one module script, in that order: these files declare names for each
// other and import or export nothing.

// A node's id and an element's listeners ride on the node itself: measured in
// the web view, a property costs next to nothing, where a WeakMap entry per
// node and a Map per listening element added two thirds to building a list.
const VELTRA_ID = Symbol("veltra id"); // node -> its id
const VELTRA_EVENTS = Symbol("veltra events"); // element -> {event name: stop propagation}

// Stops a media element and lets its player go: with no source left, load()
// drops what the element had buffered and decoded.
function releaseMedia(el) {
  try {
    el.pause();
    el.removeAttribute("src");
    el.load();
  } catch (_) {}
}

// Reads operands; every malformed byte sequence throws a clear Error.
class VeltraBatchReader {
  constructor(bytes, strings, decoder, bytewise) {
    this.bytes = bytes;
    this.strings = strings;
    this.decoder = decoder;
    // The whole batch as one string of a character per byte: an ASCII string
    // of the batch is a substring of it, far cheaper than a decode per string
    // (most strings of a batch are short ASCII: class names, labels, numbers).
    this.bytewise = bytewise.decode(bytes);
    this.pos = 0;
    this.opAt = 0;
  }

  fail(what) {
    throw new Error(`veltra: ${what} in the operation at byte ${this.opAt}`);
  }

  uint() {
    // Most operands are one byte; the ids of a page beyond 127 nodes, two.
    const bytes = this.bytes;
    const first = bytes[this.pos];
    if (first < 0x80) {
      this.pos++;
      return first;
    }
    const second = bytes[this.pos + 1];
    if (second < 0x80) {
      this.pos += 2;
      return (first & 0x7f) | (second << 7);
    }
    return this.longUint();
  }

  longUint() {
    const bytes = this.bytes;
    let value = 0;
    let scale = 1;
    for (let i = 0; i < 10; i++) {
      if (this.pos >= bytes.length) this.fail("truncated operand");
      const b = bytes[this.pos++];
      if (i === 9 && b > 1) this.fail("varint longer than 10 bytes or beyond 64 bits");
      value += (b & 0x7f) * scale;
      if (b < 0x80) return value;
      scale *= 128;
    }
    return value; // not reached: the tenth byte ends the varint or fails
  }

  id() {
    const v = this.uint();
    if (v > 0xffffffff) this.fail(`element id ${v} out of range`);
    return v;
  }

  str() {
    const len = this.uint();
    if (len > this.bytes.length - this.pos) this.fail(`string of ${len} bytes exceeds the batch`);
    const start = this.pos;
    const end = start + len;
    this.pos = end;
    const bytes = this.bytes;
    let i = start;
    while (i < end && bytes[i] < 0x80) i++;
    if (i === end) return this.bytewise.substring(start, end);
    try {
      return this.decoder.decode(bytes.subarray(start, end));
    } catch {
      this.fail("string is not valid UTF-8");
    }
  }

  name() {
    const k = this.uint();
    if (k === 0) {
      const s = this.str();
      this.strings.push(s);
      return s;
    }
    if (k > this.strings.length) this.fail(`string index ${k} not in the table of ${this.strings.length}`);
    return this.strings[k - 1];
  }

  byte() {
    if (this.pos >= this.bytes.length) this.fail("truncated operand");
    return this.bytes[this.pos++];
  }

  // A count of things that each take at least one byte of the batch.
  count(what) {
    const n = this.uint();
    if (n > this.bytes.length - this.pos) this.fail(`${n} ${what} exceed the batch`);
    return n;
  }

  flag() {
    if (this.pos >= this.bytes.length) this.fail("truncated operand");
    const b = this.bytes[this.pos++];
    if (b > 1) this.fail(`flag byte ${b}`);
    return b === 1;
  }

  ids() {
    return this.idsOf(this.uint());
  }

  // The `count` ids that follow a list's count.
  idsOf(count) {
    // Every id takes at least one byte.
    if (count > this.bytes.length - this.pos) this.fail(`list of ${count} ids exceeds the batch`);
    const out = new Array(count);
    for (let i = 0; i < count; i++) out[i] = this.id();
    return out;
  }
}

// The C++ in-memory DOM (veltra/dom/dom_tree.cpp) refuses the same operations
// as this interpreter, so that tests against it catch batches that would stop
// the page.
class VeltraInterpreter {
  constructor() {
    this.root = null;
    this.document = null;
    this.nodes = []; // element id -> live node; the mount element is 0
    this.strings = []; // string index k is at strings[k - 1]
    this.templates = []; // template k is at templates[k - 1]
    // id -> its decimal text, made once: given the same string again, the
    // engine skips making the attribute value's atom, where a new string per
    // listening element cost a tenth of applying new rows.
    this.idTexts = [];
    this.pendingMounted = [];
    // One capture listener per event name on the mount element stands for
    // every element's listener of that name: registering a listener per
    // element was a fifth of applying new rows. An element whose listener
    // stops propagation also gets `stopper`, so the stop happens where it did.
    this.delegated = new Set();
    this.delegate = (event) => this.delegateEvent(event);
    this.stopper = (event) => event.stopPropagation();
    // ignoreBOM keeps a leading U+FEFF: it is part of the text.
    this.decoder = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });
    // Maps every byte below 0x80 to the same character, and decodes any bytes.
    this.bytewise = new TextDecoder("windows-1252");
    this.resizeObserver = null;
    this.visibilityObserver = null;
  }

  initialize(root) {
    this.root = root;
    this.document = root.ownerDocument;
    this.nodes[0] = root;
    root[VELTRA_ID] = 0;
  }

  // Applies one batch (an ArrayBuffer or a byte view). Throws on a malformed
  // batch or an operation the DOM cannot take; the operations before it stay
  // applied and no "mounted" event is sent.
  run_from_bytes(buffer) {
    const bytes = ArrayBuffer.isView(buffer)
      ? new Uint8Array(buffer.buffer, buffer.byteOffset, buffer.byteLength)
      : new Uint8Array(buffer);
    const r = new VeltraBatchReader(bytes, this.strings, this.decoder, this.bytewise);
    const doc = this.document;
    this.pendingMounted.length = 0;
    while (r.pos < bytes.length) {
      r.opAt = r.pos;
      const op = bytes[r.pos++];
      switch (op) {
        case 0x00: // End
          if (r.pos !== bytes.length) {
            throw new Error(`veltra: ${bytes.length - r.pos} byte(s) after End at byte ${r.opAt}`);
          }
          this.sendPendingMounted();
          return;
        case 0x01: { // CreateElement
          const id = r.id();
          this.claim(r, id);
          this.adopt(id, doc.createElement(r.name()));
          break;
        }
        case 0x02: { // CreateElementNs
          const id = r.id();
          const tag = r.name();
          const ns = r.name();
          this.claim(r, id);
          this.adopt(id, doc.createElementNS(ns || null, tag));
          break;
        }
        case 0x03: { // CreateText
          const id = r.id();
          const text = r.str();
          this.claim(r, id);
          this.adopt(id, doc.createTextNode(text));
          break;
        }
        case 0x04: { // CreatePlaceholder
          const id = r.id();
          this.claim(r, id);
          this.adopt(id, doc.createComment(""));
          break;
        }
        case 0x05: { // SetAttribute
          const el = this.element(r, r.id());
          const name = r.name();
          el.setAttribute(name, r.str());
          break;
        }
        case 0x13: { // SetSharedAttribute: the value is in the string table
          const el = this.element(r, r.id());
          const name = r.name();
          el.setAttribute(name, r.name());
          break;
        }
        case 0x06: { // SetAttributeNs
          const el = this.element(r, r.id());
          const name = r.name();
          const ns = r.name();
          el.setAttributeNS(ns || null, name, r.str());
          break;
        }
        case 0x07: { // RemoveAttribute
          const el = this.element(r, r.id());
          el.removeAttribute(r.name());
          break;
        }
        case 0x08: { // SetProperty
          const el = this.element(r, r.id());
          const name = r.name();
          el[name] = r.str();
          break;
        }
        case 0x09: { // SetBoolProperty
          const el = this.element(r, r.id());
          const name = r.name();
          el[name] = r.flag();
          break;
        }
        case 0x0a: { // SetText
          const id = r.id();
          const node = this.node(r, id);
          if (node.nodeType !== 3) r.fail(`node ${id} is not a text node`);
          node.data = r.str();
          break;
        }
        case 0x0b: { // SetInnerHtml
          const el = this.element(r, r.id());
          const html = r.str();
          for (let c = el.firstChild; c; c = c.nextSibling) this.free(c);
          // An emptied list needs no parser.
          if (html === "") el.textContent = "";
          else el.innerHTML = html;
          break;
        }
        case 0x0c: { // AppendChildren
          const parent = this.element(r, r.id());
          this.appendChildren(r, parent);
          break;
        }
        case 0x0d: { // InsertBefore
          const anchor = this.node(r, r.id());
          const parent = this.parentOf(r, anchor, "anchor");
          parent.insertBefore(this.gather(r, r.ids(), parent, anchor), anchor);
          break;
        }
        case 0x0e: { // InsertAfter
          const anchor = this.node(r, r.id());
          const parent = this.parentOf(r, anchor, "anchor");
          const fragment = this.gather(r, r.ids(), parent, anchor);
          parent.insertBefore(fragment, anchor.nextSibling);
          break;
        }
        case 0x0f: { // ReplaceWith
          const old = this.node(r, r.id());
          if (old === this.root) r.fail("the mount element cannot be replaced");
          const parent = this.parentOf(r, old, "node");
          parent.replaceChild(this.gather(r, r.ids(), parent, old), old);
          this.free(old);
          break;
        }
        case 0x10: { // Remove
          const node = this.node(r, r.id());
          if (node === this.root) r.fail("the mount element cannot be removed");
          node.remove();
          this.free(node);
          break;
        }
        case 0x11: { // NewEventListener
          const id = r.id();
          const el = this.element(r, id);
          const name = r.name();
          this.addListener(el, id, name, r.flag());
          break;
        }
        case 0x12: { // RemoveEventListener
          const el = this.element(r, r.id());
          this.unlisten(el, r.name());
          break;
        }
        case 0x14: { // DefineTemplate
          const index = r.uint();
          const next = this.templates.length + 1;
          if (index !== next) r.fail(`template index ${index} where ${next} is next`);
          const count = r.uint();
          if (count === 0) r.fail("template of no nodes");
          if (count > bytes.length - r.pos) r.fail(`template of ${count} nodes exceeds the batch`);
          this.templates.push(this.defineTemplate(r, count));
          break;
        }
        case 0x15: { // CloneTemplate
          const k = r.uint();
          if (k === 0 || k > this.templates.length) {
            r.fail(`template ${k} not in the table of ${this.templates.length}`);
          }
          const template = this.templates[k - 1];
          const ids = r.ids();
          if (ids.length !== template.count) {
            r.fail(`template ${k} has ${template.count} nodes, not ${ids.length} ids`);
          }
          this.cloneTemplate(r, template, ids, 0);
          break;
        }
        case 0x16: { // CloneTemplateRun: the ids first, first + 1, ...
          const k = r.uint();
          if (k === 0 || k > this.templates.length) {
            r.fail(`template ${k} not in the table of ${this.templates.length}`);
          }
          const template = this.templates[k - 1];
          const first = r.id();
          if (first + template.count - 1 > 0xffffffff) {
            r.fail(`ids ${first} to ${first + template.count - 1} out of range`);
          }
          this.cloneTemplate(r, template, null, first);
          break;
        }
        default:
          throw new Error(`veltra: unknown opcode 0x${op.toString(16).padStart(2, "0")} at byte ${r.opAt}`);
      }
    }
    throw new Error("veltra: batch ends without End");
  }

  // Builds a template's detached subtree from its shape (preorder). Its
  // listeners are kept by element in the order the plain operations would add
  // them: an element's after its children's.
  // The indices of elements given inner HTML are kept too: a clone's walk
  // gives no ids to the nodes their markup makes.
  defineTemplate(r, count) {
    const doc = this.document;
    const open = []; // [element, children still to come, its listeners]
    const listeners = [];
    let markup = null;
    let root = null;
    for (let j = 0; j < count; j++) {
      if (j > 0 && open.length === 0) r.fail(`template node ${j} lies outside its tree`);
      const kind = r.byte();
      let node;
      let children = 0;
      let own = null;
      if (kind === 2) {
        node = doc.createTextNode(r.str());
      } else if (kind === 3) {
        node = doc.createComment("");
      } else if (kind === 0 || kind === 1) {
        const tag = r.name();
        const ns = kind === 1 ? r.name() : null;
        node = kind === 0 ? doc.createElement(tag) : doc.createElementNS(ns || null, tag);
        const attributes = r.count("attributes");
        for (let a = 0; a < attributes; a++) {
          const name = r.name();
          node.setAttribute(name, r.str());
        }
        if (r.flag()) {
          // As SetInnerHtml, on an element that has no children yet.
          node.innerHTML = r.str();
          (markup ??= new Uint8Array(count))[j] = 1;
          children = r.count("children");
          if (children > 0) r.fail(`template element ${j} has inner HTML and children`);
        } else {
          children = r.count("children");
        }
        const listening = r.count("listeners");
        if (listening > 0) {
          own = [];
          for (let l = 0; l < listening; l++) {
            const name = r.name();
            own.push(j, name, r.flag());
          }
        }
      } else {
        r.fail(`template node kind ${kind}`);
      }
      if (open.length > 0) {
        const top = open[open.length - 1];
        top[0].appendChild(node);
        top[1]--;
      } else {
        root = node;
      }
      if (children > 0) {
        open.push([node, children, own]);
        continue;
      }
      if (own !== null) listeners.push(...own);
      while (open.length > 0 && open[open.length - 1][1] === 0) {
        const done = open.pop();
        if (done[2] !== null) listeners.push(...done[2]);
      }
    }
    if (open.length > 0) r.fail(`template of ${count} nodes ends inside its tree`);
    return { root, count, listening: VeltraInterpreter.listenersByElement(listeners), markup };
  }

  // [node index, event, stop propagation]* (an element's listeners side by
  // side) as one entry per listening element: a clone sets each element's
  // id attribute once, as its first listener would, and later ones keep it.
  static listenersByElement(flat) {
    const out = [];
    for (let l = 0; l < flat.length; l += 3) {
      const last = out[out.length - 1];
      if (last !== undefined && last.at === flat[l]) {
        last.events.push(flat[l + 1], flat[l + 2]);
      } else {
        out.push({ at: flat[l], events: [flat[l + 1], flat[l + 2]] });
      }
    }
    return out;
  }

  // One deep clone, ids given in preorder (`ids`, or the run from `first`
  // when it is null), then the listeners as the plain operations would set
  // them, each element's id attribute once.
  cloneTemplate(r, template, ids, first) {
    const root = template.root.cloneNode(true);
    const markup = template.markup;
    const made = new Array(template.count);
    let node = root;
    let i = 0;
    for (;;) {
      const at = i++;
      const id = ids === null ? first + at : ids[at];
      this.claim(r, id);
      this.adopt(id, node);
      made[at] = node;
      let next = markup !== null && markup[at] === 1 ? null : node.firstChild;
      if (next === null) {
        while (node !== root && node.nextSibling === null) node = node.parentNode;
        if (node === root) break;
        next = node.nextSibling;
      }
      node = next;
    }
    for (const { at, events } of template.listening) {
      const el = made[at];
      const id = ids === null ? first + at : ids[at];
      el.setAttribute("data-veltra-id", this.idText(id));
      for (let e = 0; e < events.length; e += 2) this.addEvent(el, id, events[e], events[e + 1]);
    }
  }

  // What NewEventListener does: the element names its id, and a "mounted"
  // listener waits for the batch's end.
  addListener(el, id, name, stop) {
    el.setAttribute("data-veltra-id", this.idText(id));
    this.addEvent(el, id, name, stop);
  }

  idText(id) {
    let text = this.idTexts[id];
    if (text === undefined) text = this.idTexts[id] = String(id);
    return text;
  }

  // The listener itself, on an element that already names its id.
  addEvent(el, id, name, stop) {
    if (name === "mounted") this.pendingMounted.push([id, el]);
    else this.listen(el, name, stop);
  }

  // A created node's id must not name a live node.
  claim(r, id) {
    if (this.nodes[id] !== undefined) r.fail(`element id ${id} is in use`);
  }

  // Enters `node` in the node table under `id`.
  adopt(id, node) {
    this.nodes[id] = node;
    node[VELTRA_ID] = id;
  }

  node(r, id) {
    const node = this.nodes[id];
    if (node === undefined) r.fail(`no node with id ${id}`);
    return node;
  }

  element(r, id) {
    const node = this.node(r, id);
    if (node.nodeType !== 1) r.fail(`node ${id} is not an element`);
    return node;
  }

  parentOf(r, node, what) {
    const parent = node.parentNode;
    if (!parent) r.fail(`${what} ${node[VELTRA_ID]} has no parent`);
    return parent;
  }

  // A new subtree's nodes are appended one at a time while it is detached,
  // where nothing is laid out or observed; into the document, as one fragment.
  appendChildren(r, parent) {
    const count = r.uint();
    if (count === 1) {
      parent.appendChild(this.movable(r, r.id(), parent, null));
      return;
    }
    const ids = r.idsOf(count);
    if (parent.isConnected) {
      parent.appendChild(this.gather(r, ids, parent, null));
      return;
    }
    for (const node of this.movables(r, ids, parent, null)) parent.appendChild(node);
  }

  // The nodes of `ids`, checked, as one node to insert: the node itself when
  // there is one (a fragment costs a second insertion), else a fragment that
  // holds them in the order they end up in.
  gather(r, ids, parent, anchor) {
    if (ids.length === 1) return this.movable(r, ids[0], parent, anchor);
    const fragment = this.document.createDocumentFragment();
    for (const node of this.movables(r, ids, parent, anchor)) fragment.appendChild(node);
    return fragment;
  }

  // The nodes of `ids`, every one checked before any of them moves.
  movables(r, ids, parent, anchor) {
    const nodes = new Array(ids.length);
    for (let i = 0; i < ids.length; i++) nodes[i] = this.movable(r, ids[i], parent, anchor);
    return nodes;
  }

  movable(r, id, parent, anchor) {
    const node = this.node(r, id);
    if (node === this.root) r.fail("the mount element cannot be moved");
    if (node === anchor) r.fail(`node ${id} is both the anchor and a node to insert`);
    if (node.contains(parent)) r.fail(`node ${id} would be put inside itself`);
    return node;
  }

  // Frees the ids of `top` and of every node with an id under it. Nodes
  // without an id (markup of SetInnerHtml) never hold nodes with one. A
  // freed video or audio element is never shown again: its player is torn
  // down now (the engine would keep it, and its decoder, until the element
  // is collected).
  free(top) {
    const stack = [top];
    while (stack.length > 0) {
      const node = stack.pop();
      const id = node[VELTRA_ID];
      if (id === undefined) continue;
      if (this.nodes[id] === node) {
        this.nodes[id] = undefined;
        this.forgetListeners(node);
        if (node.localName === "video" || node.localName === "audio") releaseMedia(node);
      }
      for (let c = node.firstChild; c; c = c.nextSibling) stack.push(c);
    }
  }

  listen(el, name, stopPropagation) {
    let events = el[VELTRA_EVENTS];
    if (events === undefined) el[VELTRA_EVENTS] = events = Object.create(null);
    const was = events[name];
    if (was === undefined) {
      if (!this.delegated.has(name)) {
        this.delegated.add(name);
        this.root.addEventListener(name, this.delegate, true);
      }
      if (name === "resize" || name === "visible") this.observe(el, name, true);
    }
    if (stopPropagation && was !== true) el.addEventListener(name, this.stopper);
    else if (!stopPropagation && was === true) el.removeEventListener(name, this.stopper);
    events[name] = stopPropagation;
  }

  unlisten(el, name) {
    const events = el[VELTRA_EVENTS];
    if (events === undefined || !(name in events)) return;
    delete events[name];
    el.removeEventListener(name, this.stopper);
    this.observe(el, name, false);
  }

  // Seen on its way down: the event goes to the host when an element on its
  // way back up listens for it (the target alone, for an event that does not
  // bubble), before any listener below the mount element runs.
  delegateEvent(event) {
    const name = event.type;
    for (let node = event.target; node; node = node.parentNode) {
      const events = node[VELTRA_EVENTS];
      if (events !== undefined && events[name] !== undefined) {
        this.handleEvent(event);
        return;
      }
      if (node === this.root || !event.bubbles) return;
    }
  }

  forgetListeners(node) {
    const events = node[VELTRA_EVENTS];
    if (events === undefined) return;
    for (const name in events) this.observe(node, name, false);
    node[VELTRA_EVENTS] = undefined;
  }

  // "resize" and "visible" have no DOM event of their own on an element: an
  // observer reports them as custom events whose detail is its entry.
  observe(el, name, on) {
    let observer = null;
    if (name === "resize" && typeof ResizeObserver === "function") {
      observer = this.resizeObserver ??= new ResizeObserver((entries) =>
        VeltraInterpreter.report(entries, "resize"),
      );
    } else if (name === "visible" && typeof IntersectionObserver === "function") {
      observer = this.visibilityObserver ??= new IntersectionObserver((entries) =>
        VeltraInterpreter.report(entries, "visible"),
      );
    }
    if (!observer) return;
    if (on) observer.observe(el);
    else observer.unobserve(el);
  }

  static report(entries, name) {
    for (const entry of entries) entry.target.dispatchEvent(new CustomEvent(name, { detail: entry }));
  }

  sendPendingMounted() {
    const pending = this.pendingMounted.splice(0);
    for (const [id, el] of pending) {
      if (this.nodes[id] === el) this.sendMounted(id);
    }
  }

  // Supplied by the native bindings.
  handleEvent(_event) {}
  sendMounted(_id) {}
}
