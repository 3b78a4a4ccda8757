// The page half of bench_emoji_search. Each sample alternates:
//   host: "a" typed into the sheet's emoji search (an input event) -> the
//         native filter and render -> the batch applied: 200 cells;
//   js:   plain JavaScript filters window.benchFixture.emoji (names already
//         lower-cased) and builds the same 200 cells in a grid of its own.
// Between samples the field is emptied again (not measured). Both clocks
// stop once the DOM has changed, before the engine lays it out. The samples
// go to bench://report. Needs bench_page_harness.js before it.
(function () {
  const SAMPLES = 40;
  const WARMUP = 3;
  const FIXED_SAMPLES = 100;
  const LIMIT = 200;
  const GRID = "display: grid; grid-template-columns: repeat(8, minmax(0, 1fr)); gap: 6px;";
  const CELL =
    "aspect-ratio: 1; min-height: 36px; border-radius: 10px; background: #383A40; display: flex; " +
    "align-items: center; justify-content: center; cursor: pointer; border: 1px solid var(--tc-separator);";
  const PICTURE = "width: 32px; height: 32px; pointer-events: none;";

  const { stages, until, settle } = window.benchHarness;
  const field = () => document.querySelector("[data-app-test='emoji-search']");
  const hostCells = () => {
    const grid = document.querySelector("[data-app-test='emoji-grid']");
    return grid ? grid.children.length : 0;
  };

  function type(text) {
    const input = field();
    input.value = text;
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }

  async function hostSample() {
    type("");
    await until(() => hostCells() === 11);
    await settle();
    stages.request = 0;
    stages.apply = 0;
    const start = performance.now();
    type("a");
    await until(() => hostCells() === LIMIT);
    return { total: performance.now() - start, request: stages.request, apply: stages.apply };
  }

  function cell(row) {
    const c = document.createElement("div");
    c.setAttribute("data-app-test", `emoji-picker-${row[0]}`);
    c.setAttribute("style", CELL);
    const img = document.createElement("img");
    img.setAttribute("src", `/assets/openmoji/${row[0]}.png`);
    img.setAttribute("alt", row[1]);
    img.setAttribute("loading", "lazy");
    img.setAttribute("style", PICTURE);
    c.appendChild(img);
    return c;
  }

  async function jsSample(holder) {
    holder.textContent = "";
    await settle();
    const start = performance.now();
    const q = "a".trim().toLowerCase();
    const grid = document.createElement("div");
    grid.setAttribute("data-app-test", "emoji-grid");
    grid.setAttribute("style", GRID);
    let found = 0;
    for (const row of window.benchFixture.emoji) {
      if (row[2].includes(q)) {
        grid.appendChild(cell(row));
        if (++found === LIMIT) break;
      }
    }
    holder.appendChild(grid);
    return performance.now() - start;
  }

  async function run() {
    const holder = document.createElement("div");
    holder.id = "plain-js-bench";
    document.body.appendChild(holder);
    const { host, js, request, apply } = await window.benchHarness.alternate(SAMPLES, WARMUP, hostSample, () =>
      jsSample(holder),
    );
    const normal = (el) => el.outerHTML.replace(/ data-veltra-id="\d+"/g, "").replace(/<!---->/g, "");
    const hostGrid = document.querySelector("[data-app-test='gif-picker'] [data-app-test='emoji-grid']");
    const hostRows = Array.from(hostGrid.children).map(normal);
    const jsRows = Array.from(holder.querySelector("[data-app-test='emoji-grid']").children).map(normal);
    const fixed = await window.benchHarness.fixedCost(FIXED_SAMPLES, WARMUP);
    await window.benchHarness.report({
      host,
      js,
      request,
      apply,
      ...fixed,
      host_first: hostRows[0] || "",
      js_first: jsRows[0] || "",
      host_cells: hostRows.length,
      js_cells: jsRows.length,
      differ: hostRows.filter((h, i) => h !== jsRows[i]).length + Math.abs(hostRows.length - jsRows.length),
    });
  }

  window.benchHarness.start("tick", run);
})();
