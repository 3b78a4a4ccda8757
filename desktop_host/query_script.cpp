/*
 * Builds the JavaScript text that starts a query in the page and the text that sends it a value.
 * The caller's script is never pasted in as code: script_literal() turns it into a string literal,
 * which the wrapper compiles in the page. The query's id is written into each message the wrapper
 * posts, and QueryRegistry finds the channel by it.
 */
#include "desktop_host/query_script.h"

#include <fmt/core.h>
#include <glib.h>

namespace tavik::desktop_host {

namespace {

void append_utf8(std::string& out, gunichar c) {
  char bytes[6];
  const int n = g_unichar_to_utf8(c, bytes);
  out.append(bytes, static_cast<std::size_t>(n));
}

bool kept_as_is(gunichar c) {
  if (c < 0x20 || c == 0x7f) return false;
  // Line and paragraph separators end a string literal in older engines.
  if (c == 0x2028 || c == 0x2029) return false;
  // A combining mark left as it is would join the character before it, which may be the opening
  // quote.
  return g_unichar_isprint(c) && !g_unichar_ismark(c);
}

}  // namespace

std::string script_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    gunichar c = 0;
    // A NUL or a broken sequence advances by one byte, so decoding resumes at the very next one:
    // "\xff b" becomes U+FFFD, a space and "b".
    std::size_t length = 1;
    if (*p != '\0') {  // GLib reads an embedded NUL as a broken sequence
      c = g_utf8_get_char_validated(p, end - p);
      // GLib returns -1 for an invalid sequence and -2 for one cut off by the end of the text.
      if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
        c = 0xFFFD;
      } else {
        length = static_cast<std::size_t>(g_utf8_next_char(p) - p);
      }
    }
    p += length;
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (kept_as_is(c)) {
          append_utf8(out, c);
        } else {
          out += fmt::format("\\u{{{:x}}}", c);
        }
    }
  }
  out += '"';
  return out;
}

std::string query_wrapper_script(QueryId id, std::string_view script) {
  // In this format string {{ and }} stand for single braces; only {id} and {body} are filled in. A
  // syntax error in the body is thrown by the AsyncFunction constructor and lands in the outer
  // catch. The .catch comes after the .then, so it also reports a result that JSON.stringify
  // refuses, such as a cyclic object.
  return fmt::format(
      "(function () {{\n"
      "  const veltra = window.createQuery({id});\n"
      "  const post_error = function (error) {{\n"
      "    window.ipc.postMessage(JSON.stringify({{ method: \"query\", params: {{ id: {id}, data: {{ data: "
      "error, "
      "method: \"return_error\" }} }} }}));\n"
      "  }};\n"
      "  try {{\n"
      "    const AsyncFunction = async function () {{}}.constructor;\n"
      "    const promise = new AsyncFunction(\"veltra\", {body})(veltra);\n"
      "    promise\n"
      "      .then((result) => {{\n"
      "        veltra.close();\n"
      "        window.ipc.postMessage(JSON.stringify({{ method: \"query\", params: {{ id: {id}, data: {{ "
      "data: result, "
      "method: \"return\" }} }} }}));\n"
      "      }})\n"
      "      .catch((error) => post_error(\"Error running JS: \" + String(error)));\n"
      "  }} catch (error) {{\n"
      "    veltra.close();\n"
      "    post_error(\"Invalid JS: \" + String(error));\n"
      "  }}\n"
      "}})();\n",
      fmt::arg("id", id), fmt::arg("body", script_literal(script)));
}

std::string host_send_script(QueryId id, const nlohmann::json& value) {
  // The JSON text stands directly as the argument expression; the replace handler keeps invalid
  // UTF-8 in a string from throwing here.
  return fmt::format("window.getQuery({}).hostSend({});", id,
                     value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace tavik::desktop_host
