#pragma once
// What one text from the connect script means. The page is untrusted: any
// text is read without failing. Pure; any thread.

#include <string>
#include <string_view>

namespace tavik::call_runtime {

struct WtText {
  enum class Kind { Unsupported, Open, Closed, Frame, Other };
  Kind kind = Kind::Other;
  std::string frame;  // Frame: the decoded bytes ("f:" alone gives none)
};

// "wt-unsupported", "open", "closed", or "f:" and hexadecimal digits (decoded
// as decode_frame_hex does); any other text is Other.
WtText read_wt_text(std::string_view text);

}  // namespace tavik::call_runtime
