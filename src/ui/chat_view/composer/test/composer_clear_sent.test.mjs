// The script that takes a sent message out of the composer, in a jsdom page:
// the box as it was when Send was pressed is `sent`; keys pressed after the
// press may have changed it before the script runs.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");

const script = readFileSync(path.join(here, "../page/composer_clear_sent.js"), "utf8");

// Runs the script as the host does (the body of an async function, its value
// set in front) over a box holding `now`, the caret at `caret`; answers the
// box's text and caret afterwards and the texts its input events reported.
async function clear(sent, now, caret = now.length, body = '<textarea id="chat-composer-input"></textarea>') {
  const dom = new JSDOM(`<!DOCTYPE html><body>${body}</body>`, { runScripts: "outside-only" });
  const win = dom.window;
  const input = win.document.getElementById("chat-composer-input");
  const reported = [];
  if (input) {
    input.value = now;
    input.setSelectionRange(caret, caret);
    win.document.addEventListener("input", (e) => reported.push(e.target.value), true);
  }
  await win.eval(`(async function (veltra) {\nconst sent = ${JSON.stringify(sent)};\n${script}\n})(null)`);
  return input ? { value: input.value, caret: input.selectionStart, reported } : null;
}

describe("taking a sent message out of the composer", () => {
  // [what, sent, box when the script runs, caret, box after, caret after, reported]
  const cases = [
    ["the box as sent empties", "See you at noon", "See you at noon", 15, "", 0, [""]],
    ["keys after the press stay", "See you at noon", "See you at noonAnd", 18, "And", 3, ["And"]],
    ["blanks typed after the press stay", "Hi ", "Hi  there", 9, " there", 6, [" there"]],
    ["a key deleted after the press", "See you", "See yo", 6, "", 0, [""]],
    ["a box the user replaced keeps its text", "See you", "Other", 5, "Other", 5, []],
    ["a caption-less GIF leaves the box alone", "", "typed after", 11, "typed after", 11, []],
    ["an empty box stays empty", "", "", 0, "", 0, [""]],
    ["a caret inside the kept text moves with it", "abc", "abcdef", 4, "def", 1, ["def"]],
    ["never half a character", "a\u{1F600}", "a\u{1F601}b", 4, "\u{1F601}b", 3, ["\u{1F601}b"]],
    ["line feeds count as characters", "one\ntwo", "one\ntwo\nthree", 13, "\nthree", 6, ["\nthree"]],
  ];
  for (const [what, sent, now, caret, after, caretAfter, reported] of cases) {
    test(what, async () => {
      const got = await clear(sent, now, caret);
      assert.deepEqual(got, { value: after, caret: caretAfter, reported });
    });
  }

  test("a page without the composer is left alone", async () => {
    assert.equal(await clear("hello", "", 0, "<div></div>"), null);
  });
});
