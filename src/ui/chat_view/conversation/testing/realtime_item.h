#pragma once
// A realtime message as the dispatcher leaves it for the open chat, for the
// chat view's tests.

#include <cstdint>
#include <optional>
#include <string>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::testing {

inline wire::ChatMessage realtime_item(std::int64_t server_id, std::string sender, std::string text,
                                       std::optional<std::string> nonce = {}) {
  wire::ChatMessage m;
  m.set_server_message_id(server_id);
  m.set_sender_id(std::move(sender));
  m.set_text(std::move(text));
  if (nonce) m.set_client_nonce(*nonce);
  return m;
}

}  // namespace tavik::chat_view::testing
