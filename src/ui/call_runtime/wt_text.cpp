/*
 * Matches the fixed words exactly and hands what follows "f:" to decode_frame_hex.
 */
#include "src/ui/call_runtime/wt_text.h"

#include "src/ui/call_runtime/hex_frames.h"

namespace tavik::call_runtime {

WtText read_wt_text(std::string_view text) {
  if (text == "wt-unsupported") return {WtText::Kind::Unsupported, {}};
  if (text == "open") return {WtText::Kind::Open, {}};
  if (text == "closed") return {WtText::Kind::Closed, {}};
  if (text.starts_with("f:")) return {WtText::Kind::Frame, decode_frame_hex(text.substr(2))};
  // The defaults mean Other with no frame; "open" with a trailing space ends here.
  return {};
}

}  // namespace tavik::call_runtime
