// The page half of bench_chat_list. Each sample alternates:
//   host: a click on #mount -> ChatList renders its rows natively -> the
//         first batch applied by the interpreter;
//   js:   plain JavaScript computes the same rows from window.benchFixture
//         (preview, age text, unread count, order) and builds the same DOM
//         for the first 100 rows.
// Both clocks stop once the DOM has changed, before the engine lays it out.
// The samples go to bench://report.
(function () {
  const SAMPLES = 15;
  const WARMUP = 2;
  const PAGE = 100;
  const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

  function counted(n, unit) {
    return `${n} ${unit}${n === 1 ? "" : "s"} ago`;
  }
  function timeAgo(nowS, t) {
    const age = nowS - t;
    if (age < 60) return counted(Math.max(age, 1), "second");
    if (age < 3600) return counted(Math.floor(age / 60), "min");
    if (age < 86400) return counted(Math.floor(age / 3600), "hour");
    if (age < 259200) return counted(Math.floor(age / 86400), "day");
    const d = new Date(t * 1000);
    return `${MONTHS[d.getUTCMonth()]} ${d.getUTCDate()}, ${d.getUTCFullYear()}`;
  }

  // What the native rows builder works out per chat.
  function summarise(messages) {
    let preview = null;
    let time = 0;
    let unread = 0;
    for (let i = messages.length - 1; i >= 0; i--) {
      const m = messages[i];
      const text = m.text.trim();
      if (preview === null && text !== "" && !text.startsWith("[chat-audit]")) {
        preview = text.replace(/[\r\n\t]/g, " ");
        time = m.sent_at;
      }
      if (!m.outgoing && m.sent_at >= 1) unread++;
    }
    return { preview, time, unread };
  }

  function rows(fixture) {
    const nowS = Math.floor(Date.now() / 1000);
    const out = [];
    for (let g = fixture.groups.length - 1, n = 0; g >= 0; g--, n++) {
      const group = fixture.groups[g];
      const s = summarise(group.messages);
      out.push({ id: group.id, title: group.title, preview: s.preview, time: s.time, unread: s.unread,
                 order: n, group: true });
    }
    for (let d = fixture.dms.length - 1, n = 0; d >= 0; d--, n++) {
      const dm = fixture.dms[d];
      const s = summarise(dm.messages);
      out.push({ id: dm.id, title: dm.title, preview: s.preview, time: s.time, unread: s.unread,
                 order: 1000 + n, group: false });
    }
    out.push({ id: "self", title: "Self (Only You)", preview: "Tap here to write notes to yourself", time: 0,
               unread: 0, order: 0, group: false, pinned: true });
    out.sort((a, b) => (!!b.pinned - !!a.pinned) || (b.time - a.time) || (a.order - b.order));
    return out.slice(0, PAGE).map((r) => ({ ...r, timeText: r.time ? timeAgo(nowS, r.time) : "" }));
  }

  function el(tag, style, cls) {
    const e = document.createElement(tag);
    if (style) e.setAttribute("style", style);
    if (cls) e.className = cls;
    return e;
  }

  // The tree ChatRow draws, with its styles and listeners.
  function rowElement(r) {
    const root = el("div", "position: relative; cursor: pointer; user-select: none;", "chat-row");
    root.dataset.chatId = r.id;
    for (const name of ["click", "pointerdown", "pointerup", "pointermove", "contextmenu"]) {
      root.addEventListener(name, () => {});
    }
    const bar = el("div", "position: relative; display: flex; align-items: center; padding: 8px 16px;");
    const slot = el("div", "position: relative; flex-shrink: 0;", "chat-row-avatar");
    slot.addEventListener("click", () => {});
    const avatar = el("div", "width: 48px; height: 48px; border-radius: 12px; background: #5865F2;");
    avatar.textContent = r.title.slice(0, 1);
    slot.appendChild(avatar);
    if (r.unread && !r.group) {
      const layer = el("div", "position: absolute; top: 0; right: 0; z-index: 3; pointer-events: none;");
      const badge = el("span", "min-width: 18px; height: 18px; border-radius: 9px; background: #F04747;");
      badge.textContent = String(r.unread);
      layer.appendChild(badge);
      slot.appendChild(layer);
    }
    const content = el("div", "flex: 1; margin-left: 12px; min-width: 0; padding-bottom: 8px;");
    const line = el("div", "display: flex; justify-content: space-between; align-items: center; gap: 6px;");
    const left = el("div", "display: flex; align-items: center; gap: 6px; flex: 1; min-width: 0;");
    const title = el("span", "font-size: 16px; font-weight: 600; min-width: 0;", "tc-nowrap-ellipsis chat-row-title");
    title.textContent = r.title;
    left.appendChild(title);
    if (r.group) {
      const kind = el("span", "font-size: 10px;");
      kind.textContent = "Group";
      left.appendChild(kind);
    }
    const right = el("div", "display: flex; align-items: center; gap: 4px; flex-shrink: 0; margin-left: 8px;");
    const time = el("span", `font-size: 13px; color: ${r.unread ? "var(--tc-accent)" : "var(--tc-text-secondary)"};`,
                    "chat-row-time");
    time.textContent = r.timeText;
    right.appendChild(time);
    line.append(left, right);
    const previewLine = el("div", "display: flex; justify-content: space-between; align-items: center;");
    const preview = el("span", "font-size: 15px; flex: 1; min-width: 0; margin-right: 8px;",
                       "tc-nowrap-ellipsis chat-row-preview");
    preview.textContent = r.preview;
    previewLine.appendChild(preview);
    content.append(line, previewLine);
    bar.append(slot, content);
    root.appendChild(bar);
    return root;
  }

  let batchApplied = null;
  function nextBatch() {
    return new Promise((resolve) => {
      batchApplied = resolve;
    });
  }
  // Where a host sample goes: the synchronous event request (the handler,
  // the render, diff and encoding, the transfer) and applying the batch.
  const stages = { request: 0, apply: 0 };
  function watchBatches() {
    const interpreter = window.interpreter;
    const run = interpreter.run_from_bytes.bind(interpreter);
    interpreter.run_from_bytes = function (buffer) {
      const start = performance.now();
      try {
        run(buffer);
      } finally {
        stages.apply += performance.now() - start;
        const resolve = batchApplied;
        batchApplied = null;
        if (resolve) resolve();
      }
    };
    const send = interpreter.sendEvent;
    interpreter.sendEvent = function (record) {
      const start = performance.now();
      const applyBefore = stages.apply;
      try {
        return send(record);
      } finally {
        stages.request += performance.now() - start - (stages.apply - applyBefore);
      }
    };
  }
  async function click(id) {
    const done = nextBatch();
    document.getElementById(id).click();
    await done;
  }
  async function settle() {
    void document.body.offsetHeight;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  }

  async function hostSample() {
    if (document.getElementById("screen-chat-list")) await click("unmount");
    await settle();
    stages.request = 0;
    stages.apply = 0;
    const start = performance.now();
    await click("mount");
    return { total: performance.now() - start, request: stages.request, apply: stages.apply };
  }

  async function jsSample(holder) {
    holder.textContent = "";
    await settle();
    const start = performance.now();
    const list = el("div");
    for (const r of rows(window.benchFixture)) list.appendChild(rowElement(r));
    holder.appendChild(list);
    return performance.now() - start;
  }

  async function run() {
    const holder = document.createElement("div");
    holder.id = "plain-js-bench";
    document.body.appendChild(holder);
    const host = [];
    const js = [];
    const request = [];
    const apply = [];
    for (let s = 0; s < SAMPLES + WARMUP; s++) {
      const h = await hostSample();
      const j = await jsSample(holder);
      if (s >= WARMUP) {
        host.push(h.total);
        request.push(h.request);
        apply.push(h.apply);
        js.push(j);
      }
    }
    const report = {
      host,
      js,
      request,
      apply,
      host_rows: document.querySelectorAll("#chat-list-rows .chat-row").length,
      js_rows: holder.querySelectorAll(".chat-row").length,
    };
    await fetch("bench://report/", {
      method: "POST",
      headers: { "veltra-token": window.ipc.token },
      body: JSON.stringify(report),
    });
  }

  window.addEventListener("load", () => {
    watchBatches();
    const ready = () => {
      if (document.getElementById("mount")) run();
      else setTimeout(ready, 10);
    };
    ready();
  });
})();
