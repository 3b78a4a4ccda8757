#pragma once
// What the forward sheet holds while it is open: the message being
// forwarded and the targets picked so far, in the order they were picked.

#include <cstdint>
#include <string>

namespace tavik::chat_view {

struct ForwardRequest {
  std::string text;             // the source message's text
  std::string origin;           // the chat that holds it, as a recipient names it; empty: none known
  std::int64_t message_id = 0;  // its server id; 0 while it has none
  std::int64_t opened_ms = 0;   // when the sheet opened (Unix ms)
  bool operator==(const ForwardRequest&) const = default;
};

struct ForwardPick {
  enum class Kind { Self, Chat, Channel };
  Kind kind = Kind::Chat;
  std::string chat_id;   // "self", a DM chat id, or a channel id
  std::string label;     // what the failure lines name: a channel's is "{group} #{channel}"
  std::string group_id;  // channels only
  bool operator==(const ForwardPick&) const = default;
};

}  // namespace tavik::chat_view
