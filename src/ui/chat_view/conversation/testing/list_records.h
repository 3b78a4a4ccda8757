#pragma once
// Records of an open chat's list, for the chat view's tests.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::testing {

// A record by local id and send time (Unix seconds), "m" + its id unless
// `text` is given.
inline wire::ChatMessage list_message(std::uint32_t id, std::int64_t sent_at, std::string text = "",
                                      std::optional<std::int64_t> server_id = {}) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_sent_at_ts(sent_at);
  m.set_text(text.empty() ? "m" + std::to_string(id) : text);
  if (server_id) m.set_server_message_id(*server_id);
  return m;
}

// An own record as a send shows it at once: "now", delivered, no server id.
inline wire::ChatMessage sent_message(std::uint32_t id, std::int64_t sent_at, std::string text,
                                      std::optional<std::string> nonce = {}) {
  wire::ChatMessage m = list_message(id, sent_at, std::move(text));
  m.set_is_outgoing(true);
  m.set_is_delivered(true);
  m.set_time("now");
  if (nonce) m.set_client_nonce(*nonce);
  return m;
}

}  // namespace tavik::chat_view::testing
