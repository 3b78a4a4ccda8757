// The page half of bench_chat_list. Each sample alternates:
//   host: a click on #mount -> ChatList renders its rows natively -> the
//         first batch applied by the interpreter;
//   js:   plain JavaScript computes the same rows from window.benchFixture
//         (preview, age text, unread count, order) and builds the same DOM
//         for the first page of rows (24, as the list lays out).
// Both clocks stop once the DOM has changed, before the engine lays it out.
// The samples go to bench://report. Needs bench_page_harness.js before it.
(function () {
  const SAMPLES = 15;
  const WARMUP = 2;
  const FIXED_SAMPLES = 100;
  const PAGE = 24;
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
      // A direct chat's unread count comes from its received records, the
      // distinct message ids among them; the fixture records none.
      const unread = new Set(dm.received.map((r) => r.id)).size;
      out.push({ id: dm.id, title: dm.title, preview: s.preview, time: s.time, unread, order: 1000 + n,
                 group: false });
    }
    out.push({ id: "self", title: "Self (Only You)", preview: "Tap here to write notes to yourself", time: 0,
               unread: 0, order: 0, group: false, pinned: true });
    out.sort((a, b) => (!!b.pinned - !!a.pinned) || (b.time - a.time) || (a.order - b.order));
    return out.slice(0, PAGE).map((r) => ({ ...r, timeText: r.time ? timeAgo(nowS, r.time) : "" }));
  }

  // The inline styles ChatRow, Avatar and the badges write, as they write
  // them; the row's other parts are styled by the row style sheet's classes.
  const S = {
    root: "position: relative; cursor: pointer; -webkit-tap-highlight-color: transparent; user-select: none; " +
      "-webkit-user-select: none;",
    plainSlot: "position: relative; flex-shrink: 0;",
    selfSlot: "position: relative; display: block; flex-shrink: 0; line-height: 0;",
    avatarOuter: "position: relative; display: block; flex-shrink: 0; line-height: 0;",
    avatarBox: (color) => "width: 48px; height: 48px; border-radius: 12px; background: " + color +
      "; display: flex; align-items: center; justify-content: center; color: white; font-size: 24px; " +
      "font-weight: 600; user-select: none; pointer-events: none; overflow: hidden;",
    avatarIcon: (color) => "width: 44px; height: 44px; display: inline-flex; align-items: center; " +
      "justify-content: center; color: " + color + ";",
    badge: "background: #4E5058; color: white; border-radius: 10px; padding: 1px 6px; font-size: 12px; " +
      "font-weight: 600; min-width: 18px; height: 20px; display: flex; align-items: center; " +
      "justify-content: center; line-height: 1;",
    kind: "flex-shrink: 0; font-size: 10px; font-weight: 700; text-transform: uppercase; letter-spacing: 0.3px; " +
      "padding: 2px 7px; border-radius: 999px; background: transparent; color: var(--tc-text-secondary); " +
      "border: 1px solid var(--tc-separator);",
    timeUnread: "font-size: 13px; color: var(--tc-accent);",
    timeRead: "font-size: 13px; color: var(--tc-text-secondary);",
  };
  function el(tag, style, cls) {
    const e = document.createElement(tag);
    if (cls) e.setAttribute("class", cls);
    if (style) e.setAttribute("style", style);
    return e;
  }
  function text(tag, style, cls, value) {
    const e = el(tag, style, cls);
    e.textContent = value;
    return e;
  }
  const nothing = () => {};

  function avatarSlot(r) {
    if (r.id === "self") {
      const slot = el("div", S.selfSlot, "chat-row-avatar");
      const tile = el("div", null, "chat-row-self-tile");
      const icon = el("span", null, "chat-row-self-icon");
      icon.innerHTML = window.benchFixture.icons.bookmark;
      tile.appendChild(icon);
      slot.appendChild(tile);
      return slot;
    }
    const icons = window.benchFixture.icons;
    const slot = el("div", S.plainSlot, "chat-row-avatar");
    slot.addEventListener("click", nothing);
    const outer = el("div", S.avatarOuter);
    const box = el("div", S.avatarBox(r.group ? "#8e8e93" : "#ffffff"));
    const holder = el("div", S.avatarIcon(r.group ? "#ffffff" : "#8e8e93"));
    holder.innerHTML = r.group ? icons.group : icons.person;
    box.appendChild(holder);
    outer.appendChild(box);
    slot.appendChild(outer);
    if (r.unread && !r.group) {
      const layer = el("div", null, "chat-row-badge-layer");
      layer.appendChild(text("div", S.badge, null, r.unread > 99 ? "99+" : String(r.unread)));
      slot.appendChild(layer);
    }
    return slot;
  }

  // The tree ChatRow draws, with its styles and listeners.
  function rowElement(r) {
    const root = el("div", null, "chat-row");
    root.setAttribute("data-chat-id", r.id);
    root.setAttribute("style", S.root);
    for (const name of ["click", "pointerdown", "pointerup", "pointermove", "contextmenu"]) {
      root.addEventListener(name, nothing);
    }
    const bar = el("div", null, "chat-row-bar");
    const left = el("div", null, "chat-row-title-left");
    left.appendChild(text("span", null, "tc-nowrap-ellipsis chat-row-title", r.title));
    if (r.group) left.appendChild(text("span", S.kind, null, "Group"));
    const right = el("div", null, "chat-row-title-right");
    if (r.pinned) {
      const pin = el("span", null, "chat-row-pin");
      pin.innerHTML = window.benchFixture.icons.pin;
      right.appendChild(pin);
    }
    right.appendChild(text("span", r.unread ? S.timeUnread : S.timeRead, "chat-row-time", r.timeText));
    const line = el("div", null, "chat-row-title-line");
    line.append(left, right);
    const previewLine = el("div", null, "chat-row-preview-line");
    previewLine.appendChild(text("span", null, "tc-nowrap-ellipsis chat-row-preview", r.preview));
    const content = el("div", null, "chat-row-content");
    content.append(line, previewLine);
    bar.append(avatarSlot(r), content);
    root.appendChild(bar);
    return root;
  }

  const { stages, click, settle } = window.benchHarness;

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
    const sheet = document.createElement("style");
    sheet.textContent = window.benchFixture.row_style_sheet;
    holder.append(list, sheet);
    return performance.now() - start;
  }

  async function run() {
    const holder = document.createElement("div");
    holder.id = "plain-js-bench";
    document.body.appendChild(holder);
    const { host, js, request, apply } = await window.benchHarness.alternate(SAMPLES, WARMUP, hostSample, () =>
      jsSample(holder),
    );
    const fixed = await window.benchHarness.fixedCost(FIXED_SAMPLES, WARMUP);
    // Less the runtime's ids and empty placeholders, and the age texts (a
    // second may pass between the two sides' last samples).
    const normal = (el) => el.outerHTML.replace(/ data-veltra-id="\d+"/g, "").replace(/<!---->/g, "")
      .replace(/(class="chat-row-time"[^>]*>)[^<]*</g, "$1<");
    const hostRows = Array.from(document.querySelectorAll("#chat-list-rows .chat-row")).map(normal);
    const jsRows = Array.from(holder.querySelectorAll(".chat-row")).map(normal);
    const report = {
      rows_html: { differ: hostRows.filter((h, i) => h !== jsRows[i]).length + Math.abs(hostRows.length - jsRows.length) },
      host,
      js,
      ...fixed,
      request,
      apply,
      host_rows: document.querySelectorAll("#chat-list-rows .chat-row").length,
      js_rows: holder.querySelectorAll(".chat-row").length,
    };
    await window.benchHarness.report(report);
  }

  window.benchHarness.start("mount", run);
})();
