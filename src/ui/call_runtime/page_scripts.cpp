/*
 * Builds the scripts that open, feed and close the page's realtime session. Values go in front of
 * the fixed script bodies as constants, whose names must match those the bodies read.
 */
#include "src/ui/call_runtime/page_scripts.h"

#include <fmt/format.h>

#include "src/models/script_literal.h"
#include "src/ui/call_runtime/hex_frames.h"

namespace tavik::call_runtime {

// Without extern, a const at namespace scope would be local to this file.
extern const std::string_view kConnectScript;
extern const std::string_view kFlushScript;

std::string connect_script(const ConnectValues& values) {
  // The body is passed as an argument, so fmt does not read its braces as placeholders.
  return fmt::format("const twHost = {}, twToken = {}, twDevice = {}, twCap = {}, twGen = {};\n{}",
                     models::script_string(values.host), models::script_string(values.encoded_token),
                     models::script_string(values.encoded_device), kInboundFrameCap, values.generation,
                     kConnectScript);
}

std::string flush_script(const std::vector<std::string>& framed) {
  std::size_t size = 0;
  // Two digits per byte plus two quotes and a comma: a 10-byte frame takes 23.
  for (const std::string& f : framed) size += f.size() * 2 + 3;
  std::string script;
  script.reserve(size + kFlushScript.size() + 32);
  script += "const hs = [";
  bool first = true;
  for (const std::string& f : framed) {
    if (!first) script += ',';
    first = false;
    // Hexadecimal digits need no escaping inside the quotes.
    script += '"';
    append_frame_hex(script, f);
    script += '"';
  }
  script += "];\n";
  script += kFlushScript;
  return script;
}

std::string_view close_script() {
  // An exception from close() is swallowed, so the globals are cleared regardless.
  return "try { if (window.__twt) { window.__twt.close(); } } catch (_) {}"
         "window.__twState = 'closed'; window.__twt = null; window.__twW = null;";
}

}  // namespace tavik::call_runtime
