// Takes a sent message out of the composer's text area. `sent` (set before
// this script) is the text the area held when Send was pressed, as its input
// events had reported it. Keys pressed after Send may reach the area before
// this script runs or after it: what they typed stays. The area keeps what
// follows the part it still shares with `sent` from its start (all of it when
// it shares nothing), the caret moves back by as much, and an "input" event
// tells the page's listeners (the composer's own, the autosize) the new text.
const input = document.getElementById("chat-composer-input");
if (!input) return;
const now = input.value;
let shared = 0;
while (shared < sent.length && shared < now.length && now.charCodeAt(shared) === sent.charCodeAt(shared)) shared++;
// Never between the two halves of a character outside the basic plane.
if (shared > 0 && shared < now.length) {
  const unit = now.charCodeAt(shared - 1);
  if (unit >= 0xd800 && unit <= 0xdbff) shared--;
}
if (shared === 0 && now !== "") return;
const start = input.selectionStart ?? now.length;
const end = input.selectionEnd ?? now.length;
input.value = now.slice(shared);
input.dispatchEvent(new Event("input", { bubbles: true }));
if (typeof input.setSelectionRange === "function") {
  input.setSelectionRange(Math.max(0, start - shared), Math.max(0, end - shared));
}
