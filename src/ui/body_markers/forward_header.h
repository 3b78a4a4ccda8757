#pragma once
// The forward line: a forwarded copy ends with
//   "[fwd:" source chat "|" source message id "]"
// on a line of its own after the text. The source chat is "self", "home", a
// direct-message chat id or a lower-case hyphenated UUID; the message id is a
// signed 64-bit decimal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::body_markers {

struct ForwardHeader {
  std::string source_chat;
  std::int64_t source_message_id = 0;
  std::string text;  // what stands before the forward line, line ends removed
  bool operator==(const ForwardHeader&) const = default;
};

// None, and so the body untouched, when the body (trailing blanks aside)
// does not end in a well-formed forward line.
std::optional<ForwardHeader> parse_forward_header(std::string_view body);

// The body's text without its forward line: the header's text, or the whole
// body when it has none. A view into the body.
std::string_view forward_stripped_text(std::string_view body);

// The body of a forwarded copy: the text (an earlier forward line dropped),
// a newline unless the text is empty, and a forward line naming the source.
std::string forward_body(std::string_view body, std::string_view source_chat, std::int64_t source_message_id);

}  // namespace tavik::body_markers
