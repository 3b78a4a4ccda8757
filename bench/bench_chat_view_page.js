// The page half of bench_chat_view (needs bench_page_harness.js before it).
// Each case alternates three samples from a settled page: the list with the
// full message rows, the list with the text-only rows, and plain JavaScript
// building the full rows' DOM (copied once, as a tree of tags, attributes
// and texts, and rebuilt with createElement):
//   open50 / open1000: a click mounts the list over the 1,000 stored
//            messages at that window, until the newest row is in the DOM;
//   inbound: a click appends one message to the open list (window 50),
//            until its text is in the DOM; the plain side appends the same
//            row to its copy of the list;
//   older:   a click widens the open list's window from 50 to 100, until
//            the oldest of the 50 rows it prepends is in the DOM; the plain
//            side prepends the same 50 rows to its copy.
// Then one input event in the chat view's composer holding 3,996+
// characters, until the counter shows the new count, and the host's fixed
// cost per event. The clocks stop when the DOM has changed, before the
// engine lays it out.
(function () {
  const SAMPLES = 10;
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
  function countNodes(node) {
    let n = 1;
    for (const kid of node.childNodes) n += countNodes(kid);
    return n;
  }

  const list = () => document.getElementById("bench-list");
  const messages = window.benchFixture.messages;
  const rowOf = (id) => () => list().querySelector(`[data-msg-id="${id}"]`) !== null;
  const newestId = messages[messages.length - 1].id;
  // The oldest row the next older page brings: the 100th from the end.
  const olderId = messages[messages.length - 100].id;

  async function closeList() {
    if (list().firstElementChild) await H.click("list-close");
    await H.settle();
  }
  async function timed(buttonId, done) {
    await H.settle();
    H.stages.request = 0;
    H.stages.apply = 0;
    const start = performance.now();
    document.getElementById(buttonId).click();
    await H.until(done);
    return { total: performance.now() - start, request: H.stages.request, apply: H.stages.apply };
  }
  async function hostOpen(kind, size) {
    await closeList();
    return timed(`${kind}-${size}`, rowOf(newestId));
  }
  async function jsBuild(holder, trees) {
    holder.textContent = "";
    await H.settle();
    const start = performance.now();
    const fragment = document.createDocumentFragment();
    for (const t of trees) fragment.appendChild(build(t));
    holder.appendChild(fragment);
    return performance.now() - start;
  }

  let inbound = 0;
  async function hostInbound() {
    const text = `inbound ping ${++inbound}`;
    const r = await timed("inbound", () => list().textContent.includes(text));
    return { ...r, text };
  }
  async function jsAppend(holder, tree, from, n) {
    await H.settle();
    const start = performance.now();
    holder.appendChild(build(replaceText(tree, from, `inbound ping js ${n}`)));
    return performance.now() - start;
  }
  async function hostOlder(kind) {
    await closeList();
    await H.click(`${kind}-50`);
    return timed("older", rowOf(olderId));
  }
  async function jsPrepend(holder, trees) {
    await H.settle();
    const start = performance.now();
    const fragment = document.createDocumentFragment();
    for (const t of trees) fragment.appendChild(build(t));
    holder.insertBefore(fragment, holder.firstChild);
    return performance.now() - start;
  }

  async function keystrokes() {
    await H.click("open");
    const input = () => document.getElementById("chat-composer-input");
    await H.until(() => input() !== null);
    const counter = () => document.querySelector('[data-app-test="composer-counter"]');
    const shown = (n) => () => counter() !== null && counter().textContent.startsWith(n + "/");
    const type = async (value) => {
      const start = performance.now();
      input().value = value;
      input().dispatchEvent(new Event("input", { bubbles: true }));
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
    await H.click("close");
    return { host: times, chars: BASE_CHARS };
  }

  const empty = () => ({ full: [], text: [], js: [], request: [], apply: [] });
  const keep = (into, s, full, text, js) => {
    if (s < WARMUP) return;
    into.full.push(full.total);
    into.request.push(full.request);
    into.apply.push(full.apply);
    into.text.push(text.total);
    into.js.push(js);
  };

  async function run() {
    const holder = document.createElement("div");
    holder.id = "plain-js-bench";
    document.body.appendChild(holder);
    const results = { nodes: {} };

    for (const size of [50, 1000]) {
      const got = empty();
      let trees = null;
      for (let s = 0; s < SAMPLES + WARMUP; s++) {
        const full = await hostOpen("full", size);
        if (trees === null) {
          trees = Array.from(list().childNodes, snapshot);
          if (size === 50) results.nodes.full = Array.from(list().childNodes, countNodes).reduce((a, b) => a + b, 0);
        }
        const text = await hostOpen("text", size);
        if (size === 50 && results.nodes.text === undefined)
          results.nodes.text = Array.from(list().childNodes, countNodes).reduce((a, b) => a + b, 0);
        keep(got, s, full, text, await jsBuild(holder, trees));
      }
      results[`open${size}`] = got;
    }

    {
      const got = empty();
      await hostOpen("full", 50);
      let row = null;
      const textRuns = [];
      for (let s = 0; s < INBOUND_SAMPLES + WARMUP; s++) {
        const full = await hostInbound();
        if (row === null) {
          const last = list().lastChild;
          row = { tree: snapshot(last), text: full.text };
          holder.textContent = "";
          for (const kid of list().childNodes) holder.appendChild(build(snapshot(kid)));
        }
        textRuns.push(full);
        const js = await jsAppend(holder, row.tree, row.text, s);
        keep(got, s, full, full, js);
      }
      await hostOpen("text", 50);
      got.text = [];
      for (let s = 0; s < INBOUND_SAMPLES + WARMUP; s++) {
        const text = await hostInbound();
        if (s >= WARMUP) got.text.push(text.total);
      }
      results.inbound = got;
    }

    {
      const got = empty();
      let trees = null;
      for (let s = 0; s < SAMPLES + WARMUP; s++) {
        const full = await hostOlder("full");
        if (trees === null) {
          // The 50 rows the page brought, above the 50 already shown (the
          // top line stays first).
          const kids = Array.from(list().childNodes);
          const firstShown = kids.findIndex((k) => k.getAttribute && k.getAttribute("data-msg-id") === String(olderId));
          trees = kids.slice(firstShown, firstShown + 50).map(snapshot);
        }
        const text = await hostOlder("text");
        // The plain side's list holds the 50 newest rows before each sample.
        await hostOpen("full", 50);
        holder.textContent = "";
        for (const kid of list().childNodes) holder.appendChild(build(snapshot(kid)));
        keep(got, s, full, text, await jsPrepend(holder, trees));
      }
      results.older = got;
    }
    await closeList();
    holder.textContent = "";

    results.key = await keystrokes();
    Object.assign(results, await H.fixedCost(FIXED_SAMPLES, WARMUP));
    await H.report(results);
  }

  H.start("open", run);
})();
