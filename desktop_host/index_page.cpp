/*
 * Assembles the web view's HTML document as plain text: a base page, optional head markup and a
 * generated module loader holding the page runtime's scripts. The loader joins both directions of
 * traffic. The host hands a batch to window.applyNativeEdits and the page replies with
 * "edits_applied"; a DOM event leaves as a blocking request whose answer may bring a further batch
 * through the same veltraApplyBatch. The host side keeps no state here: the last applied batch id
 * and the spare decoding buffer live in the page's first module, so a reload starts them afresh.
 */
#include "desktop_host/index_page.h"

#include <fmt/core.h>

#include "src/models/script_literal.h"

namespace tavik::desktop_host {

// A const at namespace scope would be private to this file; the extern declaration in the header
// gives it external linkage, so that include must stay. The two marker comments are not what the
// splices look for: those search for the closing tags, and the comments remain in the served page.
const std::string_view kIndexPageText =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "    <head>\n"
    "        <title>Veltra app</title>\n"
    "        <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, maximum-scale=1.0, "
    "user-scalable=no, viewport-fit=cover\">\n"
    "        <!-- CUSTOM HEAD -->\n"
    "    </head>\n"
    "    <body>\n"
    "        <div id=\"main\"></div>\n"
    "        <!-- MODULE LOADER -->\n"
    "    </body>\n"
    "</html>\n";

namespace {

// Enters the script through script_string, which adds the quotes; the template must not put its
// own around {base}.
constexpr std::string_view kBaseUri = "veltra://index.html/";

// The largest event record (UTF-8 bytes) sent as Base64 in a header: its
// Base64 stays under the step near 3 kB where a header grows costly.
constexpr std::size_t kEventRecordHeaderLimit = 2048;

// The longest a batch sent to be acknowledged once drawn waits for its
// frame before it is acknowledged anyway.
constexpr int kDrawnAckLimitMs = 1000;

// Changes the page in place, at the first match only. The search compares exact bytes, so a marker
// in another letter case counts as missing.
void insert_before_first(std::string& page, std::string_view marker, std::string_view text) {
  auto at = page.find(marker);
  if (at != std::string::npos) page.insert(at, text);
}

}  // namespace

// Writes two module scripts. Modules run in document order after parsing and before the load
// event, so the eval channel has run and the mount element can be looked up by the time
// window.onload sends "initialize". Where the mount element is absent, onload returns early and
// that message is not sent. The core, the bindings and the start-up code share one module scope,
// so DesktopInterpreter needs no export; what the host's evaluated scripts must reach is set on
// window, as module names are not global.
std::string module_loader_text(const PageScripts& scripts, const IndexPageParams& params) {
  // Pasted as a JavaScript literal: true applies a batch at once, false waits for the next
  // animation frame, which a hidden window may not get.
  const char* headless = params.headless ? "true" : "false";
  // Doubled braces come out single; the runtime's texts are arguments, so braces inside them are
  // not read as fields. A 2048-byte event record becomes 4 * ceil(2048 / 3) = 2732 Base64
  // characters and fits the header; 2049 bytes go as the body. The spare buffer starts empty: 8
  // Base64 characters need at most 6 bytes and allocate 6, then 12 characters need 9 and get
  // max(9, 2 * 6) = 12. A nested batch finds the spare null and leaves it null; the outer one puts
  // its buffer back when done.
  return fmt::format(
      "\n<script type=\"module\">\n"
      "{core}\n"
      "{bindings}\n"
      "// Batches are decoded into bytes kept from one batch to the next: a\n"
      "// new array the size of a batch costs several times its decoding, as\n"
      "// its memory is fresh. Null while a batch reads them.\n"
      "let veltraSpareBytes = new Uint8Array(0);\n"
      "const veltraSpareLimit = 1 << 20;\n"
      "// The bytes of a batch given as Base64, decoded into `spare` (grown as\n"
      "// needed) where there is one, and the array to keep for the next batch.\n"
      "function veltraBatchBytes(encoded, spare) {{\n"
      "  const most = Math.ceil(encoded.length / 4) * 3;\n"
      "  if (spare !== null && most <= veltraSpareLimit && typeof spare.setFromBase64 === \"function\") {{\n"
      "    if (spare.length < most) spare = new Uint8Array(Math.min(veltraSpareLimit, Math.max(most, 2 * "
      "spare.length)));\n"
      "    const {{ read, written }} = spare.setFromBase64(encoded);\n"
      "    if (read !== encoded.length) throw new Error(\"veltra: the batch's Base64 was not read to its "
      "end\");\n"
      "    return [spare.subarray(0, written), spare];\n"
      "  }}\n"
      "  if (typeof Uint8Array.fromBase64 === \"function\") return [Uint8Array.fromBase64(encoded), spare];\n"
      "  const binary = atob(encoded);\n"
      "  const bytes = new Uint8Array(binary.length);\n"
      "  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);\n"
      "  return [bytes, spare];\n"
      "}}\n"
      "// The id of the last batch applied, told to the host with each event.\n"
      "let veltraAppliedBatch = null;\n"
      "// Applies one batch and acknowledges it. A batch that failed, even one\n"
      "// that did not decode, is still acknowledged, with its error, so the\n"
      "// window's rendering is not held back for good. A batch applied while\n"
      "// another one is being applied decodes into bytes of its own. A batch\n"
      "// sent `onceDrawn` is acknowledged after the frame that draws it (two\n"
      "// animation frames), or after {drawn_limit} ms where no frame comes (a hidden window).\n"
      "function veltraApplyBatch(encodedEdits, batchId, onceDrawn) {{\n"
      "  let error = null;\n"
      "  let kept = veltraSpareBytes;\n"
      "  veltraSpareBytes = null;\n"
      "  try {{\n"
      "    const [bytes, spare] = veltraBatchBytes(encodedEdits, kept);\n"
      "    kept = spare;\n"
      "    window.interpreter.run_from_bytes(bytes);\n"
      "  }} catch (e) {{\n"
      "    error = String(e);\n"
      "  }}\n"
      "  veltraSpareBytes = kept;\n"
      "  veltraAppliedBatch = batchId;\n"
      "  const params = error === null ? {{ batch_id: batchId }} : {{ batch_id: batchId, error: error }};\n"
      "  const acknowledge = () => window.interpreter.sendIpcMessage(\"edits_applied\", params);\n"
      "  if (onceDrawn !== true) return acknowledge();\n"
      "  let acknowledged = false;\n"
      "  const once = () => {{\n"
      "    if (acknowledged) return;\n"
      "    acknowledged = true;\n"
      "    acknowledge();\n"
      "  }};\n"
      "  requestAnimationFrame(() => requestAnimationFrame(once));\n"
      "  setTimeout(once, {drawn_limit});\n"
      "}}\n"
      "// Each DOM event is a synchronous request: the page waits while the\n"
      "// host runs the handlers, then learns whether to cancel the default.\n"
      "// The answer may carry the batch of what the handlers changed; it is\n"
      "// applied before the event goes on. A record beyond {header_limit} bytes (a long\n"
      "// text typed or pasted) goes as the body's JSON: the engine carries a\n"
      "// request header of over about 3 kB at several times a body's cost.\n"
      "function veltraSendEvent(record) {{\n"
      "  const utf8 = new TextEncoder().encode(JSON.stringify(record));\n"
      "  const request = new XMLHttpRequest();\n"
      "  request.open(\"POST\", {base} + \"/__events\", false);\n"
      "  request.setRequestHeader(\"Content-Type\", \"application/json\");\n"
      "  request.setRequestHeader(\"veltra-token\", window.ipc.token);\n"
      "  if (veltraAppliedBatch !== null) request.setRequestHeader(\"veltra-applied\", "
      "String(veltraAppliedBatch));\n"
      "  if (utf8.length <= {header_limit}) {{\n"
      "    request.setRequestHeader(\"veltra-data\", btoa(String.fromCharCode.apply(null, utf8)));\n"
      "    request.send();\n"
      "  }} else {{\n"
      "    request.send(utf8);\n"
      "  }}\n"
      "  const answer = JSON.parse(request.responseText);\n"
      "  if (typeof answer.batch_id === \"number\") {{\n"
      "    veltraApplyBatch(answer.edits ?? request.getResponseHeader(\"veltra-edits\") ?? \"\", "
      "answer.batch_id);\n"
      "  }}\n"
      "  return {{ preventDefault: answer.preventDefault }};\n"
      "}}\n"
      "window.interpreter = new DesktopInterpreter({base}, {headless}, {{ sendEvent: veltraSendEvent }});\n"
      "window.applyNativeEdits = function (encodedEdits, batchId, onceDrawn) {{\n"
      "  const apply = () => veltraApplyBatch(encodedEdits, batchId, onceDrawn);\n"
      "  if ({headless}) apply();\n"
      "  else requestAnimationFrame(apply);\n"
      "}};\n"
      "window.onload = function () {{\n"
      "  const root = document.getElementById({mount});\n"
      "  if (!root) return;\n"
      "  window.interpreter.initialize(root);\n"
      "  window.interpreter.sendIpcMessage(\"initialize\", {{}});\n"
      "}};\n"
      "</script>\n"
      "<script type=\"module\">\n"
      "{eval}\n"
      "</script>\n",
      fmt::arg("core", scripts.interpreter_core), fmt::arg("bindings", scripts.native_bindings),
      fmt::arg("base", models::script_string(kBaseUri)), fmt::arg("headless", headless),
      fmt::arg("mount", models::script_string(params.mount_element_id)),
      fmt::arg("eval", scripts.eval_channel), fmt::arg("header_limit", kEventRecordHeaderLimit),
      fmt::arg("drawn_limit", kDrawnAckLimitMs));
}

std::string build_index_page(const PageScripts& scripts, const IndexPageParams& params) {
  std::string page = params.index_page_override ? *params.index_page_override : std::string(kIndexPageText);
  // The head goes first and the second search runs over the result, so extra markup containing
  // "</body>" would draw the loader into itself.
  if (params.extra_head_markup) insert_before_first(page, "</head>", *params.extra_head_markup);
  insert_before_first(page, "</body>", module_loader_text(scripts, params));
  return page;
}

}  // namespace tavik::desktop_host
