// The page half of bench_host (needs bench_page_harness.js before it). For
// every keyed-list operation it measures, in the same web view:
//   host: a click on the operation's button -> the native handler -> render
//         -> the batch applied by window.applyNativeEdits;
//   js:   the same DOM work done by plain JavaScript on a table of its own.
// Both clocks stop once the DOM has changed, before the engine lays it out;
// each sample starts on a page that has settled after its set-up.
// performance.now() ticks in whole milliseconds here, so each side takes many
// samples and the means are compared. Then the host's fixed cost: bare round
// trips and clicks changing one text, alternating.
(function () {
  const SAMPLES = 25;
  const SAMPLES_LARGE = 8;
  const WARMUP = 2;
  const FIXED_SAMPLES = 1000;
  const SETTLED_SAMPLES = 200;
  const H = window.benchHarness;

  const OPERATIONS = [
    { name: "create 1,000 rows", before: 0, samples: SAMPLES, js: (t) => t.create(1000) },
    { name: "replace all 1,000 rows", before: 1000, samples: SAMPLES, js: (t) => t.replace(1000) },
    { name: "update every 10th row", before: 1000, samples: SAMPLES, js: (t) => t.updateEvery10th() },
    { name: "swap two rows", before: 1000, samples: SAMPLES, js: (t) => t.swap(1, 998) },
    { name: "remove one row", before: 1000, samples: SAMPLES, js: (t) => t.remove(500) },
    { name: "append 1,000 to 1,000 rows", before: 1000, samples: SAMPLES, js: (t) => t.append(1000) },
    { name: "clear 1,000 rows", before: 1000, samples: SAMPLES, js: (t) => t.clear() },
    { name: "create 10,000 rows", before: 0, samples: SAMPLES_LARGE, js: (t) => t.create(10000) },
  ];

  const ADJECTIVES = ["pretty", "large", "big", "small", "tall", "short", "clean", "fancy"];
  const COLOURS = ["red", "yellow", "blue", "green", "pink", "brown", "white", "black"];
  const NOUNS = ["table", "chair", "house", "bbq", "desk", "car", "pony", "cookie"];
  let nextId = 1;
  const pick = (words) => words[Math.floor(Math.random() * words.length)];

  // The same rows as the native side renders, built by hand.
  class PlainTable {
    constructor(parent) {
      const table = document.createElement("table");
      table.className = "table table-hover table-striped test-data";
      this.tbody = document.createElement("tbody");
      table.appendChild(this.tbody);
      parent.appendChild(table);
    }
    row() {
      const id = nextId++;
      const tr = document.createElement("tr");
      const idCell = document.createElement("td");
      idCell.className = "col-md-1";
      idCell.textContent = String(id);
      const labelCell = document.createElement("td");
      labelCell.className = "col-md-4";
      const label = document.createElement("a");
      label.textContent = `${pick(ADJECTIVES)} ${pick(COLOURS)} ${pick(NOUNS)}`;
      label.addEventListener("click", () => {});
      labelCell.appendChild(label);
      const removeCell = document.createElement("td");
      removeCell.className = "col-md-1";
      const remove = document.createElement("a");
      remove.addEventListener("click", () => {});
      const icon = document.createElement("span");
      icon.className = "glyphicon glyphicon-remove";
      icon.setAttribute("aria-hidden", "true");
      remove.appendChild(icon);
      removeCell.appendChild(remove);
      const spacer = document.createElement("td");
      spacer.className = "col-md-6";
      tr.append(idCell, labelCell, removeCell, spacer);
      return tr;
    }
    create(n) {
      const fragment = document.createDocumentFragment();
      for (let i = 0; i < n; i++) fragment.appendChild(this.row());
      this.tbody.appendChild(fragment);
    }
    replace(n) {
      this.clear();
      this.create(n);
    }
    append(n) {
      this.create(n);
    }
    clear() {
      this.tbody.textContent = "";
    }
    updateEvery10th() {
      const rows = this.tbody.children;
      for (let i = 0; i < rows.length; i += 10) {
        const text = rows[i].children[1].firstChild.firstChild;
        text.nodeValue += " !!!";
      }
    }
    swap(a, b) {
      const rows = this.tbody.children;
      const first = rows[a];
      const second = rows[b];
      const afterSecond = second.nextSibling;
      this.tbody.insertBefore(second, first);
      this.tbody.insertBefore(first, afterSecond);
    }
    remove(index) {
      this.tbody.children[index].remove();
    }
  }

  async function hostSample(index, operation) {
    await H.click(`reset-${operation.before}`);
    await H.settle();
    H.stages.request = 0;
    H.stages.apply = 0;
    const start = performance.now();
    await H.click(`op-${index}`);
    const total = performance.now() - start;
    return { total, request: H.stages.request, apply: H.stages.apply };
  }

  async function jsSample(table, operation) {
    table.clear();
    if (operation.before > 0) table.create(operation.before);
    await H.settle();
    const start = performance.now();
    operation.js(table);
    return performance.now() - start;
  }

  async function run() {
    const results = [];
    const holder = document.createElement("div");
    holder.id = "plain-js-bench";
    document.body.appendChild(holder);
    const table = new PlainTable(holder);
    for (let i = 0; i < OPERATIONS.length; i++) {
      const operation = OPERATIONS[i];
      const host = [];
      const js = [];
      const request = [];
      const apply = [];
      for (let s = 0; s < operation.samples + WARMUP; s++) {
        // Alternate, so that both sides see the same state of the engine.
        const h = await hostSample(i, operation);
        const j = await jsSample(table, operation);
        if (s >= WARMUP) {
          host.push(h.total);
          request.push(h.request);
          apply.push(h.apply);
          js.push(j);
        }
      }
      results.push({ name: operation.name, host, js, request, apply });
    }
    await H.click("reset-0");
    table.clear();
    const fixed = await H.fixedCost(FIXED_SAMPLES, WARMUP);
    const settled = await H.settledRoundTrips(SETTLED_SAMPLES, WARMUP);
    await H.report({ operations: results, warmup: WARMUP, settled_round_trip: settled, ...fixed });
  }

  H.start("reset-0", run);
})();
