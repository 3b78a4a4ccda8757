// The page interpreter and the C++ tree must make the same DOM of the same
// batches. The table comes from veltra_batch_fixtures (CTest runs it first
// and names its output in VELTRA_BATCH_FIXTURES).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { startPage } from "./page_harness.mjs";

const path = process.env.VELTRA_BATCH_FIXTURES;
const scenarios = path ? JSON.parse(readFileSync(path, "utf8")) : [];

test("the fixture table is there", { skip: !path && "VELTRA_BATCH_FIXTURES is not set" }, () => {
  assert.ok(scenarios.length > 0);
});

for (const scenario of scenarios) {
  test(`same DOM as the C++ tree: ${scenario.name}`, () => {
    const { interpreter, root, records } = startPage();
    scenario.steps.forEach((step, i) => {
      records.length = 0;
      interpreter.run_from_bytes(Uint8Array.from(step.bytes).buffer);
      assert.equal(root.innerHTML, step.html, `batch ${i}`);
      assert.deepEqual(
        records.map((r) => r.element),
        step.mounted,
        `batch ${i}: "mounted" ids`,
      );
      let live = 0;
      interpreter.nodes.forEach((node) => node !== undefined && live++);
      assert.equal(live, step.live, `batch ${i}: live ids`);
    });
  });
}
