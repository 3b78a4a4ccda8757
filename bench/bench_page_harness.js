// What the page halves of the web-view benchmarks share, as
// window.benchHarness: waiting for the interpreter's batches (and where a
// host sample's time goes), a settled page, the host's fixed cost per event
// and the report to the native side.
(function () {
  let batchWaiters = [];
  // Resolves after the next batch the interpreter applies.
  function nextBatch() {
    return new Promise((resolve) => batchWaiters.push(resolve));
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
        const waiters = batchWaiters;
        batchWaiters = [];
        for (const resolve of waiters) resolve();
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
  // Waits for batches until `done()` holds.
  async function until(done) {
    while (!done()) await nextBatch();
  }
  async function settle() {
    void document.body.offsetHeight;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  }

  // The host's fixed cost per event: a synchronous request to a scheme of
  // ours answered at once with one script evaluation (the bare round trip),
  // and a click on #tick, whose handler changes one text, until the DOM has
  // changed. The round trips run back to back, as nothing they do leaves the
  // page work to finish, so each is the least an event can cost; each click
  // starts from a settled page, as the samples it is set against do.
  let pong = null;
  window.benchPong = () => {
    const resolve = pong;
    pong = null;
    if (resolve) resolve();
  };
  async function roundTripSample() {
    const ponged = new Promise((resolve) => {
      pong = resolve;
    });
    const start = performance.now();
    const request = new XMLHttpRequest();
    request.open("POST", "bench://ping/", false);
    request.setRequestHeader("veltra-token", window.ipc.token);
    request.send();
    await ponged;
    return performance.now() - start;
  }
  // A click's time, and its event request and batch apply within it.
  async function tickSample() {
    await settle();
    const before = { request: stages.request, apply: stages.apply };
    const start = performance.now();
    await click("tick");
    const total = performance.now() - start;
    return { total, request: stages.request - before.request, apply: stages.apply - before.apply };
  }
  // The same round trip from a settled page, as every sample of an operation
  // starts: the transfers then wait for the engine's processes to wake,
  // which the back-to-back round trips never do.
  async function settledRoundTrips(samples, warmup) {
    const times = [];
    for (let s = 0; s < samples + warmup; s++) {
      await settle();
      const t = await roundTripSample();
      if (s >= warmup) times.push(t);
    }
    return times;
  }
  async function fixedCost(samples, warmup) {
    const roundTrip = [];
    for (let s = 0; s < samples + warmup; s++) {
      const t = await roundTripSample();
      if (s >= warmup) roundTrip.push(t);
    }
    const ticks = [];
    const tickRequest = [];
    const tickApply = [];
    for (let s = 0; s < samples + warmup; s++) {
      const c = await tickSample();
      if (s < warmup) continue;
      ticks.push(c.total);
      tickRequest.push(c.request);
      tickApply.push(c.apply);
    }
    return { round_trip: roundTrip, ticks, tick_request: tickRequest, tick_apply: tickApply };
  }

  // Alternates the two sides' samples, `warmup` rounds first and unkept:
  // each host sample is {total, request, apply}, each js sample a time.
  async function alternate(samples, warmup, hostSample, jsSample) {
    const out = { host: [], js: [], request: [], apply: [] };
    for (let s = 0; s < samples + warmup; s++) {
      const h = await hostSample();
      const j = await jsSample();
      if (s >= warmup) {
        out.host.push(h.total);
        out.request.push(h.request);
        out.apply.push(h.apply);
        out.js.push(j);
      }
    }
    return out;
  }

  async function report(results) {
    await fetch("bench://report/", {
      method: "POST",
      headers: { "veltra-token": window.ipc.token },
      body: JSON.stringify(results),
    });
  }

  // Runs `body` once the page is loaded and #ready-id is rendered.
  function start(readyId, body) {
    window.addEventListener("load", () => {
      watchBatches();
      const ready = () => {
        if (document.getElementById(readyId)) body();
        else setTimeout(ready, 10);
      };
      ready();
    });
  }

  window.benchHarness = {
    nextBatch, stages, click, until, settle, fixedCost, settledRoundTrips, alternate, report, start,
  };
})();
