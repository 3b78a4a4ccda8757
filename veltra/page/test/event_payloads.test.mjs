import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { BatchBuilder } from "./batch_builder.mjs";
import { startPage } from "./page_harness.mjs";

const MOUSE_ZERO = {
  alt_key: false,
  ctrl_key: false,
  meta_key: false,
  shift_key: false,
  button: 0,
  buttons: 0,
  client_x: 0,
  client_y: 0,
  offset_x: 0,
  offset_y: 0,
  page_x: 0,
  page_y: 0,
  screen_x: 0,
  screen_y: 0,
};

// A page whose mount element holds `html`; every element listed in `listen`
// (by CSS selector) gets a listener for each of `events` through a batch, as
// the runtime would add it.
function pageWith(html, listen = {}) {
  const p = startPage();
  p.root.innerHTML = html;
  const b = new BatchBuilder();
  let id = 1;
  for (const [selector, events] of Object.entries(listen)) {
    const el = p.root.querySelector(selector);
    // Adopt the element into the node table the way a batch-created one is.
    p.interpreter.adopt(id, el);
    for (const name of events) b.listen(id, name);
    id++;
  }
  p.interpreter.run_from_bytes(b.finish());
  p.fire = (selector, event) => {
    p.records.length = 0;
    p.root.querySelector(selector).dispatchEvent(event);
    assert.equal(p.records.length, 1, `one record for ${event.type}`);
    return p.records[0];
  };
  return p;
}

// Copies a page-realm value into this realm, as the JSON transport does.
const plain = (v) => JSON.parse(JSON.stringify(v));

describe("DOM event records", () => {
  test("a click inside a form: mouse fields, then the form group; element from the nearest marked ancestor", () => {
    const p = pageWith(
      `<form><input name="title" value="hi"><input type="checkbox" name="ok" checked>
       <select name="pick" multiple><option value="a" selected>A</option><option value="b" selected>B</option></select>
       <input type="file" name="doc"><button><span>go</span></button></form>`,
      { button: ["click"] },
    );
    const { win } = p;
    const record = p.fire(
      "span",
      new win.MouseEvent("click", { bubbles: true, cancelable: true, clientX: 3, clientY: 4, shiftKey: true, button: 0, buttons: 1 }),
    );
    assert.equal(record.name, "click");
    assert.equal(record.element, 1);
    assert.equal(record.bubbles, true);
    assert.deepEqual(record.data, {
      ...MOUSE_ZERO,
      shift_key: true,
      buttons: 1,
      client_x: 3,
      client_y: 4,
      offset_x: 3,
      offset_y: 4,
      page_x: 3,
      page_y: 4,
      value: "",
      values: [
        { key: "title", text: "hi" },
        { key: "ok", text: "on" },
        { key: "pick", text: "a" },
        { key: "pick", text: "b" },
        { key: "doc", file: { path: "", size: 0, last_modified: record.data.values[4].file.last_modified, content_type: "application/octet-stream" } },
      ],
      valid: true,
    });
  });

  test("form values by kind of target; valid only inside a form, computed without firing invalid", () => {
    const p = pageWith(
      `<form><input id="req" required><input id="box" type="checkbox">
       <select id="sel" multiple><option value="x" selected></option><option value="y"></option><option value="z" selected></option></select>
       <textarea id="area">notes</textarea></form><input id="loose" value="free"><div id="plain"></div>`,
      { "#req": ["input", "invalid"], "#box": ["change"], "#sel": ["change"], "#area": ["input"], "#loose": ["input"], "#plain": ["input"] },
    );
    const { win, doc } = p;
    const input = () => new win.InputEvent("input", { bubbles: true });
    const change = () => new win.Event("change", { bubbles: true });

    let data = p.fire("#req", input()).data;
    assert.equal(data.value, "");
    assert.equal(data.valid, false);
    assert.deepEqual(p.records.map((r) => r.name), ["input"], "no invalid event as a side effect");
    doc.getElementById("req").value = "filled";
    assert.equal(p.fire("#req", input()).data.valid, true);

    assert.equal(p.fire("#box", change()).data.value, "false");
    doc.getElementById("box").checked = true;
    assert.equal(p.fire("#box", change()).data.value, "true");
    assert.equal(p.fire("#sel", change()).data.value, "x,z");
    assert.equal(p.fire("#area", input()).data.value, "notes");

    data = p.fire("#loose", input()).data;
    assert.deepEqual(plain(data), { value: "free", values: [] });
    assert.deepEqual(plain(p.fire("#plain", new win.Event("input", { bubbles: true })).data), { value: "", values: [] });
  });

  test("keyboard, wheel, pointer, composition, animation, transition and focus payloads", () => {
    const p = pageWith(`<div id="t" tabindex="0"></div>`, {
      "#t": ["keydown", "wheel", "pointerdown", "compositionend", "animationend", "transitionend", "focus"],
    });
    const { win } = p;
    const cases = [
      [
        new win.KeyboardEvent("keydown", { key: "Enter", code: "Enter", ctrlKey: true, repeat: true, location: 0 }),
        {
          char_code: 0,
          is_composing: false,
          key: "Enter",
          alt_key: false,
          ctrl_key: true,
          meta_key: false,
          shift_key: false,
          key_code: 0,
          location: 0,
          repeat: true,
          which: 0,
          code: "Enter",
        },
      ],
      [
        new win.WheelEvent("wheel", { deltaX: 1.5, deltaY: -3, deltaMode: 1, clientX: 2 }),
        { ...MOUSE_ZERO, client_x: 2, offset_x: 2, page_x: 2, delta_x: 1.5, delta_y: -3, delta_z: 0, delta_mode: 1 },
      ],
      [
        new win.PointerEvent("pointerdown", { pointerId: 7, pointerType: "pen", pressure: 0.5, tiltX: -10, isPrimary: true, clientY: 9 }),
        {
          ...MOUSE_ZERO,
          client_y: 9,
          offset_y: 9,
          page_y: 9,
          pointer_id: 7,
          width: 1,
          height: 1,
          pressure: 0.5,
          tangential_pressure: 0,
          tilt_x: -10,
          tilt_y: 0,
          twist: 0,
          pointer_type: "pen",
          is_primary: true,
        },
      ],
      [new win.CompositionEvent("compositionend", { data: "日本" }), { data: "日本" }],
      [
        new win.AnimationEvent("animationend", { animationName: "fade", elapsedTime: 0.25 }),
        { animation_name: "fade", pseudo_element: "", elapsed_time: 0.25 },
      ],
      [
        new win.TransitionEvent("transitionend", { propertyName: "opacity", pseudoElement: "::after", elapsedTime: 1 }),
        { property_name: "opacity", pseudo_element: "::after", elapsed_time: 1 },
      ],
      [new win.FocusEvent("focus"), {}],
    ];
    for (const [event, expected] of cases) {
      const record = p.fire("#t", event);
      assert.equal(record.bubbles, true, `${event.type}: bubbles for every shared-listener event`);
      assert.deepEqual(record.data, expected, event.type);
    }
  });

  test("a drop: flat mouse fields, the mouse object, the data transfer and the file list", () => {
    const p = pageWith(`<div id="zone"></div>`, { "#zone": ["drop"] });
    const { win } = p;
    const file = new win.File(["abcd"], "notes.txt", { type: "text/plain", lastModified: 1700000000000 });
    const transfer = {
      items: [
        { kind: "string", type: "text/uri-list" },
        { kind: "file", type: "text/plain", getAsFile: () => file },
      ],
      files: [file],
      effectAllowed: "copyMove",
      dropEffect: "copy",
      getData: (type) => (type === "text/uri-list" ? "https://example.org/" : ""),
    };
    const record = p.fire("#zone", new win.DragEvent("drop", { clientX: 1, dataTransfer: transfer }));
    const mouse = { ...MOUSE_ZERO, client_x: 1, offset_x: 1, page_x: 1 };
    const fileRecord = { path: "notes.txt", size: 4, last_modified: 1700000000000, content_type: "text/plain" };
    assert.deepEqual(record.data, {
      ...mouse,
      mouse,
      data_transfer: {
        items: [
          { kind: "string", type_: "text/uri-list", data: "https://example.org/" },
          { kind: "file", type_: "text/plain", data: "notes.txt" },
        ],
        files: [{ ...fileRecord, name: "notes.txt" }],
        effect_allowed: "copyMove",
        drop_effect: "copy",
      },
      files: [{ key: "notes.txt", file: fileRecord }],
    });
  });

  test("touch lists and scroll offsets", () => {
    const p = pageWith(`<div id="t"></div>`, { "#t": ["touchstart", "scroll"] });
    const { win } = p;
    const FakeTouch = win.eval(`(class extends TouchEvent {
      constructor(type, lists) { super(type, { altKey: true }); this.lists = lists; }
      get touches() { return this.lists.touches; }
      get changedTouches() { return this.lists.changed; }
      get targetTouches() { return this.lists.target; }
    })`);
    const point = { identifier: 4, clientX: 1, clientY: 2, pageX: 3, pageY: 4, screenX: 5, screenY: 6, radiusX: 7, radiusY: 8, rotationAngle: 9, force: 0.5 };
    const data = p.fire("#t", new FakeTouch("touchstart", { touches: [point], changed: [point], target: [] })).data;
    const touch = { identifier: 4, client_x: 1, client_y: 2, page_x: 3, page_y: 4, screen_x: 5, screen_y: 6, radius_x: 7, radius_y: 8, rotation_angle: 9, force: 0.5 };
    assert.deepEqual(data, {
      alt_key: true,
      ctrl_key: false,
      meta_key: false,
      shift_key: false,
      touches: [touch],
      changed_touches: [touch],
      target_touches: [],
    });

    const el = p.root.querySelector("#t");
    Object.defineProperties(el, { scrollTop: { value: 40 }, scrollHeight: { value: 900 }, clientHeight: { value: 300 } });
    assert.deepEqual(p.fire("#t", new win.Event("scroll")).data, {
      scroll_top: 40,
      scroll_left: 0,
      scroll_width: 0,
      scroll_height: 900,
      client_width: 0,
      client_height: 300,
    });
  });
});
