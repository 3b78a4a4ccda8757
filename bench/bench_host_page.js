// The page half of bench_host. For every keyed-list operation it measures,
// in the same web view:
//   host: a click on the operation's button -> the native handler -> render
//         -> the batch applied by window.applyNativeEdits;
//   js:   the same DOM work done by plain JavaScript on a table of its own.
// Both clocks stop once the DOM has changed, before the engine lays it out;
// each sample starts on a page that has settled after its set-up.
// performance.now() ticks in whole milliseconds here, so each side takes many
// samples and the means are compared. The samples go to bench://report.
(function () {
  const SAMPLES = 25;
  const SAMPLES_LARGE = 8;
  const WARMUP = 2;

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

  // Resolves when the next edit batch has been applied in the page.
  let batchApplied = null;
  function nextBatch() {
    return new Promise((resolve) => {
      batchApplied = resolve;
    });
  }
  function watchBatches() {
    const apply = window.applyNativeEdits;
    window.applyNativeEdits = function (encoded, id) {
      apply(encoded, id);
      const resolve = batchApplied;
      batchApplied = null;
      if (resolve) resolve();
    };
  }

  async function click(id) {
    const done = nextBatch();
    document.getElementById(id).click();
    await done;
  }

  // Lets the page lay out and paint what the set-up changed, so that no
  // sample pays for the work of the one before it.
  async function settle() {
    void document.body.offsetHeight;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  }

  async function hostSample(index, operation) {
    await click(`reset-${operation.before}`);
    await settle();
    const start = performance.now();
    await click(`op-${index}`);
    return performance.now() - start;
  }

  async function jsSample(table, operation) {
    table.clear();
    if (operation.before > 0) table.create(operation.before);
    await settle();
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
      for (let s = 0; s < operation.samples + WARMUP; s++) {
        // Alternate, so that both sides see the same state of the engine.
        const h = await hostSample(i, operation);
        const j = await jsSample(table, operation);
        if (s >= WARMUP) {
          host.push(h);
          js.push(j);
        }
      }
      results.push({ name: operation.name, host, js });
    }
    await click("reset-0");
    table.clear();
    await fetch("bench://report/", { method: "POST", body: JSON.stringify(results) });
  }

  window.addEventListener("load", () => {
    watchBatches();
    const ready = () => {
      if (document.getElementById("reset-0")) run();
      else setTimeout(ready, 10);
    };
    ready();
  });
})();
