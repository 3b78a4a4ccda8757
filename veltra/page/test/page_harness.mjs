// Loads the page scripts into a jsdom window the way the index page does: one
// module-like scope, strict, with the files in page order.
import { readFileSync } from "node:fs";
import { JSDOM } from "jsdom";

const PAGE_SCRIPTS = ["interpreter_core.js", "event_payloads.js", "native_bindings.js"];

// What the web engine has and jsdom lacks, as far as the tests need it.
const ENGINE_STAND_INS = `
  if (typeof PointerEvent !== "function") {
    window.PointerEvent = class PointerEvent extends MouseEvent {
      constructor(type, init = {}) { super(type, init); this.init = init; }
      get pointerId() { return this.init.pointerId ?? 0; }
      get width() { return this.init.width ?? 1; }
      get height() { return this.init.height ?? 1; }
      get pressure() { return this.init.pressure ?? 0; }
      get tangentialPressure() { return this.init.tangentialPressure ?? 0; }
      get tiltX() { return this.init.tiltX ?? 0; }
      get tiltY() { return this.init.tiltY ?? 0; }
      get twist() { return this.init.twist ?? 0; }
      get pointerType() { return this.init.pointerType ?? ""; }
      get isPrimary() { return this.init.isPrimary ?? false; }
    };
  }
  if (typeof DragEvent !== "function") {
    window.DragEvent = class DragEvent extends MouseEvent {
      constructor(type, init = {}) { super(type, init); this.transfer = init.dataTransfer ?? null; }
      get dataTransfer() { return this.transfer; }
    };
  }
  if (typeof AnimationEvent !== "function") {
    window.AnimationEvent = class AnimationEvent extends Event {
      constructor(type, init = {}) { super(type, init); this.init = init; }
      get animationName() { return this.init.animationName ?? ""; }
      get pseudoElement() { return this.init.pseudoElement ?? ""; }
      get elapsedTime() { return this.init.elapsedTime ?? 0; }
    };
  }
  if (typeof TransitionEvent !== "function") {
    window.TransitionEvent = class TransitionEvent extends Event {
      constructor(type, init = {}) { super(type, init); this.init = init; }
      get propertyName() { return this.init.propertyName ?? ""; }
      get pseudoElement() { return this.init.pseudoElement ?? ""; }
      get elapsedTime() { return this.init.elapsedTime ?? 0; }
    };
  }
  window.ResizeObserverEntry = class ResizeObserverEntry {
    constructor(fields) { Object.assign(this, fields); }
  };
  window.IntersectionObserverEntry = class IntersectionObserverEntry {
    constructor(fields) { Object.assign(this, fields); }
  };
  // Observers that report only when a test tells them to.
  for (const name of ["ResizeObserver", "IntersectionObserver"]) {
    window[name] = class {
      static instances = [];
      constructor(callback) { this.callback = callback; this.observed = new Set(); this.constructor.instances.push(this); }
      observe(el) { this.observed.add(el); }
      unobserve(el) { this.observed.delete(el); }
      report(entries) { this.callback(entries, this); }
    };
  }
`;

export function loadPage(body = '<div id="main"></div>') {
  const dom = new JSDOM(`<!DOCTYPE html><html><head></head><body>${body}</body></html>`, {
    runScripts: "outside-only",
  });
  const win = dom.window;
  win.TextDecoder = TextDecoder;
  win.eval(ENGINE_STAND_INS);
  const source = PAGE_SCRIPTS.map((f) => readFileSync(new URL(`../${f}`, import.meta.url), "utf8")).join("\n");
  const classes = win.eval(
    `(() => {\n"use strict";\n${source}\nreturn { VeltraInterpreter, DesktopInterpreter, serializeEvent };\n})()`,
  );
  return { win, doc: win.document, ...classes };
}

// A page whose interpreter is initialised on #main, with the host side faked:
// every event record lands in `records` and is answered by `answer(record)`;
// every IPC message lands in `ipc`.
export function startPage({ answer = () => ({ preventDefault: false }) } = {}) {
  const page = loadPage();
  const records = [];
  const ipc = [];
  page.win.ipc = { postMessage: (text) => ipc.push(JSON.parse(text)) };
  const interpreter = new page.DesktopInterpreter("veltra://index.html/", true, {
    sendEvent: (record) => {
      records.push(JSON.parse(JSON.stringify(record)));
      return answer(record);
    },
  });
  const root = page.doc.getElementById("main");
  interpreter.initialize(root);
  return { ...page, interpreter, root, records, ipc };
}
