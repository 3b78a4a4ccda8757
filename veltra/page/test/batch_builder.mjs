// Writes mutation batches for the tests that need no C++ writer.
export class BatchBuilder {
  constructor() {
    this.bytes = [];
    this.names = new Map();
  }

  uint(v) {
    while (v >= 0x80) {
      this.bytes.push((v % 0x80) | 0x80);
      v = Math.floor(v / 0x80);
    }
    this.bytes.push(v);
    return this;
  }

  str(s) {
    const utf8 = new TextEncoder().encode(s);
    this.uint(utf8.length);
    this.bytes.push(...utf8);
    return this;
  }

  name(s) {
    if (this.names.has(s)) return this.uint(this.names.get(s));
    this.uint(0).str(s);
    this.names.set(s, this.names.size + 1);
    return this;
  }

  ids(list) {
    this.uint(list.length);
    for (const id of list) this.uint(id);
    return this;
  }

  op(code) {
    this.bytes.push(code);
    return this;
  }

  createElement(id, tag) { return this.op(0x01).uint(id).name(tag); }
  createElementNs(id, tag, ns) { return this.op(0x02).uint(id).name(tag).name(ns); }
  createText(id, text) { return this.op(0x03).uint(id).str(text); }
  createPlaceholder(id) { return this.op(0x04).uint(id); }
  setAttribute(id, n, v) { return this.op(0x05).uint(id).name(n).str(v); }
  setSharedAttribute(id, n, v) { return this.op(0x13).uint(id).name(n).name(v); }
  setAttributeNs(id, n, ns, v) { return this.op(0x06).uint(id).name(n).name(ns).str(v); }
  removeAttribute(id, n) { return this.op(0x07).uint(id).name(n); }
  setProperty(id, n, v) { return this.op(0x08).uint(id).name(n).str(v); }
  setBoolProperty(id, n, v) { return this.op(0x09).uint(id).name(n).op(v ? 1 : 0); }
  setText(id, text) { return this.op(0x0a).uint(id).str(text); }
  setInnerHtml(id, html) { return this.op(0x0b).uint(id).str(html); }
  appendChildren(parent, list) { return this.op(0x0c).uint(parent).ids(list); }
  insertBefore(anchor, list) { return this.op(0x0d).uint(anchor).ids(list); }
  insertAfter(anchor, list) { return this.op(0x0e).uint(anchor).ids(list); }
  replaceWith(old, list) { return this.op(0x0f).uint(old).ids(list); }
  remove(id) { return this.op(0x10).uint(id); }
  listen(id, event, stop = false) { return this.op(0x11).uint(id).name(event).op(stop ? 1 : 0); }
  unlisten(id, event) { return this.op(0x12).uint(id).name(event); }

  // `shape`: nodes in preorder, each {tag, ns, attrs: [[name, value]], html,
  // children, listeners: [[event, stop]]}, {text} or {placeholder: true}.
  defineTemplate(index, shape) {
    this.op(0x14).uint(index).uint(shape.length);
    for (const node of shape) {
      if (node.placeholder) {
        this.op(3);
      } else if (node.text !== undefined) {
        this.op(2).str(node.text);
      } else {
        this.op(node.ns === undefined ? 0 : 1).name(node.tag);
        if (node.ns !== undefined) this.name(node.ns);
        const attrs = node.attrs ?? [];
        this.uint(attrs.length);
        for (const [n, v] of attrs) this.name(n).str(v);
        if (node.html === undefined) this.op(0);
        else this.op(1).str(node.html);
        this.uint(node.children ?? 0);
        const listeners = node.listeners ?? [];
        this.uint(listeners.length);
        for (const [e, stop] of listeners) this.name(e).op(stop ? 1 : 0);
      }
    }
    return this;
  }
  cloneTemplate(index, list) { return this.op(0x15).uint(index).ids(list); }
  cloneTemplateRun(index, first) { return this.op(0x16).uint(index).uint(first); }

  // The batch so far, closed with End; the string table carries on.
  finish() {
    const out = Uint8Array.from([...this.bytes, 0x00]);
    this.bytes = [];
    return out;
  }
}
