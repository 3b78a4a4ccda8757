import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { BatchBuilder } from "./batch_builder.mjs";
import { startPage } from "./page_harness.mjs";

const SVG = "http://www.w3.org/2000/svg";
const XLINK = "http://www.w3.org/1999/xlink";

function liveIds(interpreter) {
  const ids = []; // in this realm: the page's arrays have another prototype
  interpreter.nodes.forEach((node, id) => node !== undefined && ids.push(id));
  return ids;
}

describe("applying batches", () => {
  test("builds elements, text, placeholders, attributes and properties", () => {
    const { interpreter, root } = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "DIV").setAttribute(1, "Class", "card");
    b.createText(2, "\uFEFFa & <b>");
    b.createPlaceholder(3);
    b.createElementNs(4, "svg", SVG).setAttribute(4, "viewBox", "0 0 1 1");
    b.createElementNs(5, "use", SVG).setAttributeNs(5, "xlink:href", XLINK, "#i");
    b.createElement(6, "input").setProperty(6, "value", "typed").setBoolProperty(6, "checked", true);
    b.appendChildren(4, [5]).appendChildren(1, [2, 3, 4, 6]).appendChildren(0, [1]);
    interpreter.run_from_bytes(b.finish().buffer);
    assert.equal(
      root.innerHTML,
      '<div class="card">\uFEFFa &amp; &lt;b&gt;<!----><svg viewBox="0 0 1 1"><use xlink:href="#i"></use></svg><input></div>',
    );
    assert.equal(interpreter.nodes[6].value, "typed");
    assert.equal(interpreter.nodes[6].checked, true);
    assert.equal(interpreter.nodes[5].getAttributeNS(XLINK, "href"), "#i");
  });

  test("keeps the string table across batches and accepts typed-array views", () => {
    const { interpreter, root } = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "p").setAttribute(1, "title", "one").appendChildren(0, [1]);
    interpreter.run_from_bytes(b.finish());
    b.createElement(2, "p").setAttribute(2, "title", "two").appendChildren(0, [2]);
    b.setSharedAttribute(1, "class", "row").setSharedAttribute(2, "class", "row");
    const second = b.finish();
    assert.deepEqual([...second.subarray(0, 4)], [0x01, 2, 1, 0x05]); // names by index only
    const padded = new Uint8Array(second.length + 4);
    padded.set(second, 2);
    interpreter.run_from_bytes(padded.subarray(2, 2 + second.length));
    assert.equal(root.innerHTML, '<p title="one" class="row"></p><p title="two" class="row"></p>');
  });

  test("moves attached nodes and frees the ids of removed subtrees", () => {
    const { interpreter, root } = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "ul");
    for (const id of [10, 11, 12, 13]) {
      b.createElement(id, "li").createText(id + 100, String(id)).appendChildren(id, [id + 100]);
    }
    b.appendChildren(1, [10, 11, 12, 13]).appendChildren(0, [1]);
    interpreter.run_from_bytes(b.finish());
    const order = () => [...root.querySelectorAll("li")].map((li) => li.textContent).join(" ");

    b.insertBefore(10, [13]).insertAfter(13, [12, 11]); // 13 12 11 10
    interpreter.run_from_bytes(b.finish());
    assert.equal(order(), "13 12 11 10");
    b.insertAfter(13, [12, 10]).appendChildren(1, [11, 13, 11]); // listed twice: lands last
    interpreter.run_from_bytes(b.finish());
    assert.equal(order(), "12 10 13 11");

    b.createElement(20, "p").replaceWith(12, [20, 112]).remove(10);
    interpreter.run_from_bytes(b.finish());
    assert.equal(root.innerHTML, "<ul><p></p>12<li>13</li><li>11</li></ul>");
    assert.deepEqual(liveIds(interpreter), [0, 1, 11, 13, 20, 111, 112, 113]);

    b.setInnerHtml(1, "<i>x</i>").createElement(10, "b").appendChildren(1, [10]);
    interpreter.run_from_bytes(b.finish());
    assert.equal(root.innerHTML, "<ul><i>x</i><b></b></ul>");
    assert.deepEqual(liveIds(interpreter), [0, 1, 10]);

    // Emptied by an empty text, as a cleared list is; its ids can be taken again.
    b.setInnerHtml(1, "").createElement(10, "a").appendChildren(1, [10]);
    interpreter.run_from_bytes(b.finish());
    assert.equal(root.innerHTML, "<ul><a></a></ul>");
    assert.deepEqual(liveIds(interpreter), [0, 1, 10]);
  });

  test("a removed or replaced video or audio lets its player go; a moved one plays on", () => {
    const { interpreter, root } = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "div").createElement(2, "video").setAttribute(2, "src", "blob:a");
    b.createElement(3, "audio").setAttribute(3, "src", "blob:b").appendChildren(1, [2, 3]);
    b.createElement(4, "video").setAttribute(4, "src", "blob:c").createElement(5, "p");
    b.appendChildren(0, [1, 4, 5]);
    interpreter.run_from_bytes(b.finish());
    const calls = [];
    for (const id of [2, 3, 4]) {
      const el = interpreter.nodes[id];
      el.pause = () => calls.push(`pause ${id}`);
      el.load = () => calls.push(`load ${id} ${el.getAttribute("src")}`);
    }
    b.insertBefore(1, [4]); // moved, not freed
    interpreter.run_from_bytes(b.finish());
    assert.deepEqual(calls, []);
    b.remove(1);
    interpreter.run_from_bytes(b.finish());
    assert.deepEqual(calls.sort(), ["load 2 null", "load 3 null", "pause 2", "pause 3"]);
    calls.length = 0;
    b.createElement(6, "p").replaceWith(4, [6]);
    interpreter.run_from_bytes(b.finish());
    assert.deepEqual(calls, ["pause 4", "load 4 null"]);
    assert.equal(root.innerHTML, "<p></p><p></p>");
  });

  test("ASCII and other strings side by side, and single nodes moved onto their own place", () => {
    const { interpreter, root } = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "ul");
    for (const [id, text] of [[10, "caf\u00e9 \u20ac"], [11, "plain"], [12, "\u0081\u0099"], [13, "x"]]) {
      b.createElement(id, "li").createText(id + 100, text).appendChildren(id, [id + 100]);
    }
    b.appendChildren(1, [10, 11, 12, 13]).appendChildren(0, [1]);
    interpreter.run_from_bytes(b.finish());
    const order = () => [...root.querySelectorAll("li")].map((li) => li.textContent).join(" ");
    assert.equal(order(), "caf\u00e9 \u20ac plain \u0081\u0099 x");

    b.insertAfter(10, [11]).insertBefore(13, [12]).appendChildren(1, [13]);
    interpreter.run_from_bytes(b.finish());
    assert.equal(order(), "caf\u00e9 \u20ac plain \u0081\u0099 x");
    b.insertAfter(13, [10]).insertBefore(11, [12]);
    interpreter.run_from_bytes(b.finish());
    assert.equal(order(), "\u0081\u0099 plain x caf\u00e9 \u20ac");
  });

  test("a list into a detached parent or the document: in order, and a refused list moves none", () => {
    for (const [where, parent] of [["detached", 4], ["in the document", 1]]) {
      const { interpreter, root } = startPage();
      const b = new BatchBuilder();
      b.createElement(1, "div").createText(2, "t").createElement(3, "p").createElement(4, "p");
      b.appendChildren(1, [2, 3]).appendChildren(0, [1]);
      interpreter.run_from_bytes(b.finish());
      const before = root.innerHTML;
      b.createElement(5, "i").appendChildren(parent, [5, 2, 0]);
      assert.throws(() => interpreter.run_from_bytes(b.finish()), /the mount element cannot be moved/, where);
      assert.equal(root.innerHTML, before, where);
      assert.equal(interpreter.nodes[5].parentNode, null, where);

      b.appendChildren(parent, [3, 5, 3]); // listed twice: lands last
      interpreter.run_from_bytes(b.finish());
      const children = [...interpreter.nodes[parent].childNodes].map((n) => interpreter.nodes.indexOf(n));
      assert.deepEqual(children, parent === 1 ? [2, 5, 3] : [5, 3], where);
    }
  });

  test("ids decode the same at every varint width", () => {
    const ids = [127, 128, 255, 16383, 16384, 2097151, 2097152, 268435456];
    const { interpreter, root } = startPage();
    const b = new BatchBuilder();
    for (const id of ids) b.createText(id, `${id};`);
    b.appendChildren(0, ids);
    interpreter.run_from_bytes(b.finish());
    assert.equal(root.textContent, ids.map((id) => `${id};`).join(""));
    for (const id of ids) assert.equal(interpreter.nodes[id].data, `${id};`, String(id));
  });

  test("rejects malformed batches with a clear error", () => {
    const cases = [
      ["empty", [], /without End/],
      ["no End", [0x04, 1], /without End/],
      ["bytes after End", [0x04, 1, 0x00, 0x00], /1 byte\(s\) after End at byte 2/],
      ["unknown opcode", [0x04, 1, 0x17, 0x00], /unknown opcode 0x17 at byte 2/],
      ["template out of order", [0x14, 2, 1, 3, 0x00], /template index 2 where 1 is next/],
      ["template of no nodes", [0x14, 1, 0, 0x00], /template of no nodes/],
      ["template of two roots", [0x14, 1, 2, 3, 3, 0x00], /template node 1 lies outside its tree/],
      ["template short of its children", [0x14, 1, 1, 0, 0, 1, 0x61, 0, 0, 1, 0, 0x00], /ends inside its tree/],
      ["template node kind 4", [0x14, 1, 1, 4, 0x00], /template node kind 4/],
      [
        "template element with inner HTML and children",
        [0x14, 1, 2, 0, 0, 1, 0x61, 0, 1, 1, 0x78, 1, 0, 3, 0x00],
        /has inner HTML and children/,
      ],
      ["template inner HTML flag 2", [0x14, 1, 1, 0, 0, 1, 0x61, 0, 2, 0, 0, 0x00], /flag byte 2/],
      ["template of more nodes than bytes", [0x14, 1, 9, 3, 0x00], /template of 9 nodes exceeds the batch/],
      ["clone of an unknown template", [0x15, 1, 1, 5, 0x00], /template 1 not in the table of 0/],
      ["clone with an id too many", [0x14, 1, 1, 3, 0x15, 1, 2, 5, 6, 0x00], /template 1 has 1 nodes, not 2 ids/],
      ["clone run of an unknown template", [0x16, 1, 5, 0x00], /template 1 not in the table of 0/],
      [
        "clone run beyond 32 bits",
        [0x14, 1, 2, 0, 0, 1, 0x61, 0, 0, 1, 0, 3, 0x16, 1, 0xff, 0xff, 0xff, 0xff, 0x0f, 0x00],
        /ids 4294967295 to 4294967296 out of range/,
      ],
      ["clone run without its first id", [0x14, 1, 1, 3, 0x16, 1], /truncated operand/],
      ["truncated varint", [0x04, 0x80], /truncated operand/],
      ["varint cut after two bytes", [0x04, 0x81, 0x80], /truncated operand/],
      ["huge string", [0x03, 1, 0xff, 0xff, 0xff, 0xff, 0x0f, 0x00], /string of \d+ bytes exceeds the batch/],
      ["huge id list", [0x0c, 0, 0xff, 0xff, 0x03, 1, 0x00], /list of \d+ ids exceeds the batch/],
      ["11-byte varint", [0x10, ...Array(10).fill(0x80), 0x00, 0x00], /varint longer than 10 bytes/],
      ["id beyond 32 bits", [0x10, 0x80, 0x80, 0x80, 0x80, 0x10, 0x00], /element id 4294967296 out of range/],
      ["bad string index", [0x01, 1, 1, 0x00], /string index 1 not in the table of 0/],
      ["bad flag", [0x01, 1, 0, 1, 0x61, 0x11, 1, 1, 2, 0x00], /flag byte 2/],
      ["bad shared value index", [0x01, 1, 0, 1, 0x61, 0x13, 1, 1, 5, 0x00], /string index 5 not in the table of 1/],
      ["invalid UTF-8", [0x03, 1, 2, 0xc3, 0x28, 0x00], /not valid UTF-8/],
    ];
    for (const [what, bytes, message] of cases) {
      const { interpreter } = startPage();
      assert.throws(() => interpreter.run_from_bytes(Uint8Array.from(bytes)), message, what);
    }
  });

  test("refuses what the C++ tree refuses", () => {
    const cases = [
      ["unknown node", (b) => b.setAttribute(9, "a", "b"), /no node with id 9/],
      ["id in use", (b) => b.createText(1, "x"), /element id 1 is in use/],
      ["attribute on text", (b) => b.setAttribute(2, "a", "b"), /node 2 is not an element/],
      ["set text of element", (b) => b.setText(1, "x"), /node 1 is not a text node/],
      ["into its child", (b) => b.appendChildren(3, [1]), /node 1 would be put inside itself/],
      ["move the mount element", (b) => b.appendChildren(1, [0]), /the mount element cannot be moved/],
      ["remove the mount element", (b) => b.remove(0), /the mount element cannot be removed/],
      ["replace the mount element", (b) => b.replaceWith(0, []), /the mount element cannot be replaced/],
      ["anchor without parent", (b) => b.insertBefore(4, [2]), /anchor 4 has no parent/],
      ["anchor among the nodes", (b) => b.insertAfter(2, [2]), /both the anchor and a node to insert/],
    ];
    for (const [what, write, message] of cases) {
      const { interpreter, records } = startPage();
      const b = new BatchBuilder();
      b.createElement(1, "div").createText(2, "t").createElement(3, "p").createElement(4, "p");
      b.appendChildren(1, [2, 3]).appendChildren(0, [1]);
      interpreter.run_from_bytes(b.finish());
      write(b);
      b.createElement(5, "p").listen(5, "mounted");
      assert.throws(() => interpreter.run_from_bytes(b.finish()), message, what);
      assert.equal(interpreter.nodes[5], undefined, what);
      assert.deepEqual(records, [], `${what}: a failed batch reports no "mounted"`);
    }
  });

  test("refuses templates as the C++ tree does", () => {
    const badNames = [
      [0x14, 1, 1, 0, 0, 3, 0x61, 0x20, 0x62, 0, 0, 0, 0, 0x00],
      [0x14, 1, 1, 0, 0, 1, 0x70, 1, 0, 3, 0x6f, 0x22, 0x78, 0, 0, 0, 0, 0x00],
      [0x14, 1, 1, 1, 0, 3, 0x78, 0x3a, 0x79, 0, 0, 0, 0, 0, 0, 0x00],
    ];
    for (const bytes of badNames) {
      const { interpreter } = startPage();
      assert.throws(() => interpreter.run_from_bytes(Uint8Array.from(bytes)), /./, bytes.join(","));
    }
    const { interpreter } = startPage();
    const b = new BatchBuilder();
    b.defineTemplate(1, [{ tag: "p", children: 2 }, { placeholder: true }, { placeholder: true }]);
    b.cloneTemplate(1, [1, 2, 3]).cloneTemplate(1, [7, 1, 8]);
    assert.throws(() => interpreter.run_from_bytes(b.finish()), /element id 1 is in use/);
  });
});

describe("templates", () => {
  // <li class=row data-key><a click mounted>text</a><!----></li>, mounted on the li too
  const row = [
    { tag: "li", attrs: [["class", "row"], ["data-key", "k"]], children: 2, listeners: [["mounted", false]] },
    { tag: "a", children: 1, listeners: [["click", true], ["mounted", false]] },
    { text: "label" },
    { placeholder: true },
  ];

  test("a clone is the template's copy with its own ids, listeners and mounted order", () => {
    const { interpreter, root, records, win } = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "ul").appendChildren(0, [1]);
    b.defineTemplate(1, row);
    b.cloneTemplate(1, [10, 11, 12, 13]).cloneTemplate(1, [20, 21, 22, 23]);
    b.setText(22, "second").setAttribute(20, "data-key", "k2");
    b.appendChildren(1, [10, 20]);
    interpreter.run_from_bytes(b.finish());
    assert.equal(
      root.innerHTML,
      '<ul><li class="row" data-key="k" data-veltra-id="10"><a data-veltra-id="11">label</a><!----></li>' +
        '<li class="row" data-key="k2" data-veltra-id="20"><a data-veltra-id="21">second</a><!----></li></ul>',
    );
    assert.deepEqual(
      records.map((r) => r.element),
      [11, 10, 21, 20],
      "children first, as when built plainly",
    );
    const outside = [];
    win.addEventListener("click", (e) => outside.push(e.type));
    records.length = 0;
    interpreter.nodes[22].parentNode.click();
    assert.deepEqual(
      records.map((r) => [r.name, r.element]),
      [["click", 21]],
    );
    assert.deepEqual(outside, [], "the clone keeps the stop flag");

    // A clone's listeners change alone: the others keep theirs.
    b.listen(11, "click", false).unlisten(21, "click").listen(21, "keydown", false);
    interpreter.run_from_bytes(b.finish());
    records.length = 0;
    interpreter.nodes[12].parentNode.click();
    interpreter.nodes[22].parentNode.click();
    interpreter.nodes[22].parentNode.dispatchEvent(new win.KeyboardEvent("keydown", { bubbles: true }));
    assert.deepEqual(
      records.map((r) => [r.name, r.element]),
      [["click", 11], ["keydown", 21]],
    );
    assert.deepEqual(outside, ["click", "click"], "11 no longer stops; 21 no longer listens");
    b.cloneTemplate(1, [30, 31, 32, 33]).appendChildren(1, [30]);
    interpreter.run_from_bytes(b.finish());
    outside.length = 0;
    interpreter.nodes[32].parentNode.click();
    assert.deepEqual(outside, [], "a new clone has the template's listeners");

    // Removing a clone frees its ids; a later clone may reuse them.
    b.remove(10).cloneTemplate(1, [10, 11, 12, 13]).appendChildren(1, [10]);
    interpreter.run_from_bytes(b.finish());
    assert.deepEqual(liveIds(interpreter), [0, 1, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33]);
    assert.notEqual(interpreter.nodes[12].parentNode, interpreter.nodes[22].parentNode);
  });
});

describe("template runs", () => {
  // <p click><b>x</b><!----></p>
  const shape = [
    { tag: "p", children: 2, listeners: [["click", false], ["mounted", false]] },
    { tag: "b", children: 1 },
    { text: "x" },
    { placeholder: true },
  ];

  test("a run of ids clones as the same ids listed", () => {
    const built = [];
    for (const run of [false, true]) {
      const { interpreter, root, records } = startPage();
      const b = new BatchBuilder();
      b.defineTemplate(1, shape);
      if (run) b.cloneTemplateRun(1, 200).cloneTemplateRun(1, 5);
      else b.cloneTemplate(1, [200, 201, 202, 203]).cloneTemplate(1, [5, 6, 7, 8]);
      b.setText(7, "y").appendChildren(0, [200, 5]);
      interpreter.run_from_bytes(b.finish());
      built.push([root.innerHTML, liveIds(interpreter), records.map((r) => [r.name, r.element])]);
    }
    assert.deepEqual(built[1], built[0]);
    assert.equal(
      built[1][0],
      '<p data-veltra-id="200"><b>x</b><!----></p><p data-veltra-id="5"><b>y</b><!----></p>',
    );
  });

  test("a run over a live id is refused", () => {
    const { interpreter } = startPage();
    const b = new BatchBuilder();
    b.createText(3, "live").appendChildren(0, [3]);
    b.defineTemplate(1, shape).cloneTemplateRun(1, 1);
    assert.throws(() => interpreter.run_from_bytes(b.finish()), /element id 3 is in use/);
  });
});

describe("listeners", () => {
  function page(answer) {
    const p = startPage({ answer });
    const b = new BatchBuilder();
    // <div 1 click(stop)> <button 2 click> <span 3>text</span> </button> </div>
    b.createElement(1, "div").createElement(2, "button").createElement(3, "span").createText(4, "go");
    b.appendChildren(3, [4]).appendChildren(2, [3]).appendChildren(1, [2]).appendChildren(0, [1]);
    b.listen(1, "click", true).listen(2, "click", false);
    p.interpreter.run_from_bytes(b.finish());
    p.b = b;
    p.outside = [];
    p.win.addEventListener("click", (e) => p.outside.push(e.type));
    return p;
  }

  test("one record per DOM event, from the nearest marked element, and the declared stop", () => {
    const p = page();
    assert.equal(p.root.innerHTML, '<div data-veltra-id="1"><button data-veltra-id="2"><span>go</span></button></div>');
    p.interpreter.nodes[3].click();
    assert.equal(p.records.length, 1);
    assert.deepEqual(
      { name: p.records[0].name, element: p.records[0].element, bubbles: p.records[0].bubbles },
      { name: "click", element: 2, bubbles: true },
    );
    assert.deepEqual(p.outside, [], "element 1 declares stop-propagation");

    p.b.listen(1, "click", false); // flag replaced
    p.interpreter.run_from_bytes(p.b.finish());
    p.interpreter.nodes[3].click();
    assert.equal(p.records.length, 2);
    assert.deepEqual(p.outside, ["click"]);
  });

  test("pointer moves reach the host once a frame, the last one, and before the next other event", () => {
    const p = page();
    const frames = [];
    p.win.requestAnimationFrame = (fn) => frames.push(fn);
    p.b.listen(2, "pointermove", false).listen(2, "pointerup", false);
    p.interpreter.run_from_bytes(p.b.finish());
    const fire = (name, x) =>
      p.interpreter.nodes[3].dispatchEvent(new p.win.PointerEvent(name, { bubbles: true, clientX: x }));
    const seen = () => p.records.map((r) => [r.name, r.data.client_x]);
    fire("pointermove", 1);
    fire("pointermove", 2);
    fire("pointermove", 3);
    assert.deepEqual(seen(), [], "held for the frame");
    assert.equal(frames.length, 1, "one frame asked for");
    frames.shift()();
    assert.deepEqual(seen(), [["pointermove", 3]]);
    frames.length = 0;

    fire("pointermove", 4);
    fire("pointerup", 5);
    assert.deepEqual(seen(), [["pointermove", 3], ["pointermove", 4], ["pointerup", 5]]);
    frames.shift()();
    assert.equal(p.records.length, 3, "nothing left for the frame");
  });

  test("the host's answer cancels the default action", () => {
    let prevent = false;
    const p = page(() => ({ preventDefault: prevent }));
    const click = () => {
      const e = new p.win.MouseEvent("click", { bubbles: true, cancelable: true });
      p.interpreter.nodes[3].dispatchEvent(e);
      return e.defaultPrevented;
    };
    assert.equal(click(), false);
    prevent = true;
    assert.equal(click(), true);
  });

  test("a throwing transport still keeps the declared stop", () => {
    const p = page(() => {
      throw new Error("request failed");
    });
    const errors = [];
    const consoleError = console.error;
    console.error = (...args) => errors.push(args.join(" "));
    try {
      p.interpreter.nodes[3].click();
    } finally {
      console.error = consoleError;
    }
    assert.deepEqual(p.outside, []);
    assert.match(errors[0], /event not delivered/);
  });

  test("an event that does not bubble counts only where it is aimed", () => {
    const p = page();
    p.b.listen(2, "focus", false);
    p.interpreter.run_from_bytes(p.b.finish());
    const fire = (id, bubbles) => p.interpreter.nodes[id].dispatchEvent(new p.win.Event("focus", { bubbles }));
    fire(3, false); // inside the listening button: the button does not hear it
    assert.deepEqual(p.records, []);
    fire(2, false);
    fire(3, true);
    assert.deepEqual(
      p.records.map((r) => [r.name, r.element]),
      [["focus", 2], ["focus", 2]],
    );
  });

  test("the host has the event before listeners below the mount element; the stop holds where declared", () => {
    const seen = [];
    const p = page(() => {
      seen.push("host");
      return { preventDefault: true };
    });
    // A page listener on the target itself and one between the two listening elements.
    p.interpreter.nodes[3].addEventListener("click", (e) => seen.push(`target ${e.defaultPrevented}`));
    p.interpreter.nodes[2].addEventListener("click", () => seen.push("button"));
    p.interpreter.nodes[3].click();
    assert.deepEqual(seen, ["host", "target true", "button"]);
    assert.deepEqual(p.outside, [], "element 1 still stops it");

    // Stop turned off and on again: one stop, no duplicate.
    p.b.listen(1, "click", false).listen(1, "click", true).listen(2, "click", true);
    p.interpreter.run_from_bytes(p.b.finish());
    seen.length = 0;
    p.interpreter.nodes[3].click();
    assert.deepEqual(seen, ["host", "target true", "button"]);
    assert.deepEqual(p.outside, []);
    assert.equal(p.records.length, 2, "one record per event");
  });

  test("listening elements register nothing of their own", () => {
    const p = startPage();
    const added = [];
    const original = p.win.EventTarget.prototype.addEventListener;
    p.win.EventTarget.prototype.addEventListener = function (name, fn, options) {
      added.push([this === p.root ? "root" : this.tagName, name]);
      return original.call(this, name, fn, options);
    };
    const b = new BatchBuilder();
    for (let id = 1; id <= 50; id++) b.createElement(id, "a").listen(id, "click").listen(id, "keydown");
    b.appendChildren(0, Array.from({ length: 50 }, (_, i) => i + 1));
    p.interpreter.run_from_bytes(b.finish());
    assert.deepEqual(added, [
      ["root", "click"],
      ["root", "keydown"],
    ]);
    p.interpreter.nodes[37].click();
    assert.deepEqual(
      p.records.map((r) => r.element),
      [37],
    );
  });

  test("removed listeners and removed elements report nothing", () => {
    const p = page();
    p.b.unlisten(2, "click").unlisten(1, "click").unlisten(1, "never-added");
    p.interpreter.run_from_bytes(p.b.finish());
    p.interpreter.nodes[3].click();
    assert.deepEqual(p.records, []);
    assert.equal(p.interpreter.nodes[2].getAttribute("data-veltra-id"), "2");
  });

  test('"mounted" goes out at End, in the order added, only for elements still there', () => {
    const p = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "div").createElement(2, "div").createElement(3, "div");
    b.listen(2, "mounted").listen(1, "mounted").listen(3, "mounted");
    b.appendChildren(0, [1, 2, 3]);
    b.remove(3).createElement(3, "p"); // id reused by another element: not mounted
    const sentBeforeEnd = [];
    p.interpreter.sendMounted = function (id) {
      sentBeforeEnd.push([id, this.root.childNodes.length]);
      Object.getPrototypeOf(this).sendMounted.call(this, id);
    };
    p.interpreter.run_from_bytes(b.finish());
    assert.deepEqual(sentBeforeEnd, [[2, 2], [1, 2]]);
    assert.deepEqual(p.records, [
      { name: "mounted", element: 2, data: null, bubbles: false },
      { name: "mounted", element: 1, data: null, bubbles: false },
    ]);
    assert.equal(p.interpreter.nodes[1].getAttribute("data-veltra-id"), "1");
  });

  test("resize and visible listeners observe the element and report its entries", () => {
    const p = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "div").appendChildren(0, [1]).listen(1, "resize").listen(1, "visible");
    p.interpreter.run_from_bytes(b.finish());
    const el = p.interpreter.nodes[1];
    const [resize] = p.win.ResizeObserver.instances;
    const [visible] = p.win.IntersectionObserver.instances;
    assert.ok(resize.observed.has(el) && visible.observed.has(el));

    const rect = { x: 0, y: 0, width: 10, height: 20, top: 0, right: 10, bottom: 20, left: 0 };
    resize.report([
      new p.win.ResizeObserverEntry({
        target: el,
        contentRect: rect,
        borderBoxSize: [{ inlineSize: 12, blockSize: 22 }],
        contentBoxSize: [{ inlineSize: 10, blockSize: 20 }],
      }),
    ]);
    visible.report([
      new p.win.IntersectionObserverEntry({
        target: el,
        boundingClientRect: rect,
        intersectionRect: rect,
        rootBounds: null,
        intersectionRatio: 0.5,
        isIntersecting: true,
        time: 1000.7,
      }),
    ]);
    assert.deepEqual(
      p.records.map((r) => [r.name, r.element]),
      [["resize", 1], ["visible", 1]],
    );
    assert.deepEqual(p.records[0].data.border_box_size, [12, 22]);
    assert.deepEqual(p.records[0].data.content_box_size, [10, 20]);
    const v = p.records[1].data;
    assert.deepEqual(v.root_bounds, { x: 0, y: 0, width: 0, height: 0, top: 0, right: 0, bottom: 0, left: 0 });
    assert.equal(v.intersection_ratio, 0.5);
    assert.equal(v.is_intersecting, true);
    assert.equal(v.time_ms, Math.floor(p.win.performance.timeOrigin + 1000.7));

    b.unlisten(1, "resize").remove(1);
    p.interpreter.run_from_bytes(b.finish());
    assert.ok(!resize.observed.has(el) && !visible.observed.has(el));
  });
});

describe("desktop surface", () => {
  test("initialize marks the mount element and IPC messages go out as JSON", () => {
    const p = startPage();
    assert.equal(p.root.getAttribute("data-veltra-id"), "0");
    p.interpreter.sendIpcMessage("initialize");
    p.interpreter.sendIpcMessage("edits_applied", { batch_id: 7 });
    assert.deepEqual(p.ipc, [
      { method: "initialize", params: {} },
      { method: "edits_applied", params: { batch_id: 7 } },
    ]);
  });

  test('link clicks become "browser_open" and never navigate', () => {
    const cases = [
      { href: "https://example.org/a?b=1", prevent: false, sent: ["https://example.org/a?b=1"] },
      { href: "", prevent: false, sent: [] },
      { href: null, prevent: false, sent: [] },
      { href: "https://example.org/", prevent: true, sent: [] }, // the handler cancelled it
    ];
    for (const c of cases) {
      const p = startPage({ answer: () => ({ preventDefault: c.prevent }) });
      const b = new BatchBuilder();
      b.createElement(1, "a").createElement(2, "em").createText(3, "link").appendChildren(2, [3]);
      if (c.href !== null) b.setAttribute(1, "href", c.href);
      b.appendChildren(1, [2]).appendChildren(0, [1]).listen(1, "click");
      p.interpreter.run_from_bytes(b.finish());
      const e = new p.win.MouseEvent("click", { bubbles: true, cancelable: true });
      p.interpreter.nodes[2].dispatchEvent(e);
      assert.equal(e.defaultPrevented, true, JSON.stringify(c));
      assert.deepEqual(
        p.ipc.map((m) => m.params.href),
        c.sent,
        JSON.stringify(c),
      );
      assert.ok(p.ipc.every((m) => m.method === "browser_open"));
    }
  });

  test("files dropped outside an input are not opened", () => {
    const p = startPage();
    p.root.innerHTML = '<input type="file"><p></p>';
    const fire = (type, target) => {
      const e = new p.win.DragEvent(type, { bubbles: true, cancelable: true });
      target.dispatchEvent(e);
      return e.defaultPrevented;
    };
    const [input, para] = p.root.children;
    assert.equal(fire("dragover", para), true);
    assert.equal(fire("dragover", input), false);
    assert.equal(fire("drop", para), true);
    assert.equal(fire("drop", input), true);
  });

  test("element helpers act on HTML elements and refuse every other node", () => {
    const { interpreter, root, doc } = startPage();
    const b = new BatchBuilder();
    b.createElement(1, "input").createElementNs(2, "svg", SVG).createText(3, "text");
    b.appendChildren(0, [1, 2, 3]);
    interpreter.run_from_bytes(b.finish().buffer);
    const input = interpreter.nodes[1];
    const calls = [];
    input.scrollIntoView = (options) => calls.push(["into", options]);
    input.scrollTo = (options) => calls.push(["to", options]);

    assert.equal(interpreter.getScrollTop(1), 0);
    assert.deepEqual(JSON.parse(JSON.stringify(interpreter.getClientRect(1))), {
      type: "GetClientRect",
      origin: [0, 0],
      size: [0, 0],
    });
    assert.equal(interpreter.scrollTo(1, { behavior: "smooth", vertical: "center", horizontal: "nearest" }), true);
    assert.equal(interpreter.scroll(1, 5, 7.5, "instant"), true);
    assert.deepEqual(JSON.parse(JSON.stringify(calls)), [
      ["into", { behavior: "smooth", block: "center", inline: "nearest" }],
      ["to", { left: 5, top: 7.5, behavior: "instant" }],
    ]);
    assert.equal(interpreter.setFocus(1, true), true);
    assert.equal(doc.activeElement, input);
    assert.equal(interpreter.setFocus(1, false), true);
    assert.notEqual(doc.activeElement, input);

    for (const id of [2, 3, 99]) {
      assert.equal(interpreter.getScrollLeft(id), undefined);
      assert.equal(interpreter.getClientRect(id), undefined);
      assert.equal(interpreter.scrollTo(id, {}), false);
      assert.equal(interpreter.scroll(id, 0, 0, "instant"), false);
      assert.equal(interpreter.setFocus(id, true), false);
    }
    // A host query reads an array with the holes as nulls.
    assert.equal(JSON.stringify([interpreter.getScrollLeft(3), interpreter.getScrollTop(3)]), "[null,null]");
    assert.ok(root.contains(input));
  });
});
