/*
 * Builds the scripts that the page runs first and the token that ties them to the host. The bridge
 * script puts the token and a colon before each message, and strip_ipc_token takes both off again
 * on the host's side, so the two must agree on that form.
 */
#include "desktop_host/page_glue.h"

#include <glib.h>

#include "src/models/script_literal.h"

namespace tavik::desktop_host {

const std::string_view kContextMenuSuppression =
    "(function () {\n"
    "  if (document.addEventListener) {\n"
    "    document.addEventListener(\"contextmenu\", function (event) { event.preventDefault(); }, true);\n"
    "  } else {\n"
    "    document.oncontextmenu = function () { return false; };\n"
    "  }\n"
    "})();\n";

const std::string_view kStillPageRepaint =
    "(function () {\n"
    "  const sheet = new CSSStyleSheet();\n"
    "  sheet.replaceSync(\"body::after { content: ''; position: fixed; right: 0; bottom: 0; width: 1px;\"\n"
    "    + \" height: 1px; pointer-events: none; background-color: rgba(0, 0, 0, 0); }\");\n"
    "  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];\n"
    "  const style = sheet.cssRules[0].style;\n"
    "  let odd = false;\n"
    "  setInterval(function () {\n"
    "    odd = !odd;\n"
    "    style.backgroundColor = odd ? \"rgba(255, 255, 255, 0)\" : \"rgba(0, 0, 0, 0)\";\n"
    "  }, 200);\n"
    "})();\n";

// script_string turns the token into a quoted script literal. The frozen object and the fixed
// property keep later scripts from replacing postMessage.
std::string ipc_bridge_script(std::string_view token) {
  return "(function () {\n"
         "  const token = " +
         models::script_string(token) +
         ";\n"
         "  const prefix = token + \":\";\n"
         "  const handler = window.webkit.messageHandlers.ipc;\n"
         "  const ipc = Object.freeze({\n"
         "    postMessage: function (message) { handler.postMessage(prefix + String(message)); },\n"
         "    token: token,\n"
         "  });\n"
         "  Object.defineProperty(window, \"ipc\", { value: ipc, writable: false, configurable: false });\n"
         "})();\n";
}

std::optional<std::string_view> strip_ipc_token(std::string_view posted, std::string_view token) {
  // The length test comes first, so that reading the byte after the token stays in range. With
  // token "ab", "ab:x" gives "x", "ab:" gives an empty text, and "ab" or "abx" gives none.
  if (posted.size() <= token.size() || !posted.starts_with(token) || posted[token.size()] != ':') {
    return std::nullopt;
  }
  return posted.substr(token.size() + 1);
}

std::string new_ipc_token() {
  std::string token;
  // Four 32-bit numbers, zero-padded to 8 hex digits, make 32 characters; the ninth byte of `part`
  // holds the terminating null.
  for (int i = 0; i < 4; ++i) {
    char part[9];
    g_snprintf(part, sizeof part, "%08x", g_random_int());
    token += part;
  }
  return token;
}

}  // namespace tavik::desktop_host
