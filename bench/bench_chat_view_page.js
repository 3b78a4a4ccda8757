// The page half of bench_chat_view (needs bench_page_harness.js before it).
// Each case alternates a host sample with a plain JavaScript one:
//   open:    a click on #open mounts ChatView over the 5,000 stored
//            messages, until the newest is in the DOM; the plain side sorts
//            the same 5,000 records, formats the times it shows and builds
//            the DOM the host built (copied once, as a tree of tags,
//            attributes and texts, and rebuilt with createElement);
//   inbound: one message arrives as a realtime frame does (the page sends
//            a text on a running script's channel: `benchArrive()`), until
//            its text is in the DOM; the plain side appends the same message
//            row to its copy of the list. The same message handed over by a
//            click on #inbound is measured beside it;
//   key:     one input event in the composer holding 3,996+ characters,
//            until the counter shows the new count.
// The clocks stop when the DOM has changed, before the engine lays it out;
// each sample starts from a settled page.
(function () {
  const OPEN_SAMPLES = 10;
  const INBOUND_SAMPLES = 30;
  const KEYS = 300;
  const WARMUP = 2;
  const FIXED_SAMPLES = 100;
  const BASE_CHARS = 3996;
  const H = window.benchHarness;
  const HTML_NS = "http://www.w3.org/1999/xhtml";

  // A node as data, less the runtime's ids.
  function snapshot(node) {
    if (node.nodeType === Node.TEXT_NODE) return node.data;
    if (node.nodeType === Node.COMMENT_NODE) return { comment: node.data };
    const attrs = [];
    for (const a of node.attributes) if (a.name !== "data-veltra-id") attrs.push([a.name, a.value]);
    return { tag: node.localName, ns: node.namespaceURI, attrs, kids: Array.from(node.childNodes, snapshot) };
  }
  function build(s) {
    if (typeof s === "string") return document.createTextNode(s);
    if (s.comment !== undefined) return document.createComment(s.comment);
    const e = s.ns === HTML_NS ? document.createElement(s.tag) : document.createElementNS(s.ns, s.tag);
    for (const [name, value] of s.attrs) e.setAttribute(name, value);
    for (const kid of s.kids) e.appendChild(build(kid));
    return e;
  }
  function replaceText(s, from, to) {
    if (typeof s === "string") return s.split(from).join(to);
    if (s.comment !== undefined) return s;
    return { ...s, kids: s.kids.map((k) => replaceText(k, from, to)) };
  }
  const pad = (n) => String(n).padStart(2, "0");
  function clock(seconds) {
    const d = new Date(seconds * 1000);
    return pad(d.getHours()) + ":" + pad(d.getMinutes());
  }

  const view = () => document.getElementById("bench-view");
  const messages = window.benchFixture.messages;
  const newest = messages[messages.length - 1].text;
  const shows = (text) => () => view().textContent.includes(text);

  async function hostOpen() {
    if (view().firstElementChild) await H.click("close");
    await H.settle();
    H.stages.request = 0;
    H.stages.apply = 0;
    const start = performance.now();
    document.getElementById("open").click();
    await H.until(shows(newest));
    return { total: performance.now() - start, request: H.stages.request, apply: H.stages.apply };
  }
  async function jsOpen(holder, tree) {
    holder.textContent = "";
    await H.settle();
    const start = performance.now();
    const sorted = messages.slice().sort((a, b) => a.sent_at - b.sent_at || a.id - b.id);
    const times = sorted.slice(-50).map((m) => clock(m.sent_at));
    holder.appendChild(build(tree));
    const elapsed = performance.now() - start;
    if (times.length !== 50) throw new Error("times");
    return elapsed;
  }

  let inbound = 0;
  async function hostInbound(byClick) {
    await H.settle();
    H.stages.request = 0;
    H.stages.apply = 0;
    const text = `inbound ping ${++inbound}`;
    const start = performance.now();
    if (byClick) document.getElementById("inbound").click();
    else window.benchArrive();
    await H.until(shows(text));
    return { total: performance.now() - start, request: H.stages.request, apply: H.stages.apply, text };
  }
  // The list's row that holds `text`, and the path of child indices from
  // the view to the list.
  function rowOf(text) {
    const walker = document.createTreeWalker(view(), NodeFilter.SHOW_TEXT);
    let node = walker.nextNode();
    while (node && !node.data.includes(text)) node = walker.nextNode();
    if (!node) throw new Error("no row shows " + text);
    let row = node.parentElement;
    while (row.parentElement.childElementCount < 20) row = row.parentElement;
    const path = [];
    for (let n = row.parentElement; n !== view(); n = n.parentNode) {
      path.unshift(Array.prototype.indexOf.call(n.parentNode.childNodes, n));
    }
    return { row, path };
  }
  async function jsInbound(holder, rowTree, path, from, n) {
    await H.settle();
    const start = performance.now();
    let list = holder;
    for (const i of path) list = list.childNodes[i];
    list.appendChild(build(replaceText(rowTree, from, `inbound ping js ${n}`)));
    return performance.now() - start;
  }

  async function keystrokes() {
    const input = document.getElementById("chat-composer-input");
    const counter = () => document.querySelector('[data-app-test="composer-counter"]');
    const shown = (n) => () => counter() !== null && counter().textContent.startsWith(n + "/");
    const type = async (value) => {
      const start = performance.now();
      input.value = value;
      input.dispatchEvent(new Event("input", { bubbles: true }));
      await H.until(shown(value.length));
      return performance.now() - start;
    };
    const base = "a".repeat(BASE_CHARS);
    await type(base);
    const times = [];
    for (let k = 0; k < KEYS + WARMUP; k++) {
      await H.settle();
      const t = await type(k % 2 === 0 ? base + "b" : base);
      if (k >= WARMUP) times.push(t);
    }
    return { host: times, chars: BASE_CHARS };
  }

  async function run() {
    const holder = document.createElement("div");
    holder.id = "plain-js-bench";
    document.body.appendChild(holder);
    const open = { host: [], js: [], request: [], apply: [] };
    let openTree = null;
    for (let s = 0; s < OPEN_SAMPLES + WARMUP; s++) {
      const h = await hostOpen();
      if (openTree === null) openTree = snapshot(view().firstElementChild);
      const j = await jsOpen(holder, openTree);
      if (s >= WARMUP) {
        open.host.push(h.total);
        open.request.push(h.request);
        open.apply.push(h.apply);
        open.js.push(j);
      }
    }
    const got = { host: [], js: [], request: [], apply: [], click: [], click_request: [] };
    let row = null;
    for (let s = 0; s < INBOUND_SAMPLES + WARMUP; s++) {
      const c = await hostInbound(true);
      const h = await hostInbound(false);
      if (row === null) {
        const found = rowOf(h.text);
        row = { tree: snapshot(found.row), path: found.path, text: h.text };
      }
      const j = await jsInbound(holder, row.tree, row.path, row.text, s);
      if (s >= WARMUP) {
        got.host.push(h.total);
        got.request.push(h.request);
        got.apply.push(h.apply);
        got.click.push(c.total);
        got.click_request.push(c.request);
        got.js.push(j);
      }
    }
    const key = await keystrokes();
    const fixed = await H.fixedCost(FIXED_SAMPLES, WARMUP);
    await H.report({ open, inbound: got, key, ...fixed });
  }

  H.start("open", run);
})();
