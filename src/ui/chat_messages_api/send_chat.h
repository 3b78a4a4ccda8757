#pragma once
// Sending one chat message: the chat is mapped to its server channel (a
// provisional direct message is resolved first), malformed channel ids and
// duplicate in-flight sends are refused, the message is recorded in the
// outbox, POSTed to "/v1/messages", and the service's refusals become
// SendChatError. A chat's sends go one at a time, in the order they were
// asked (send_order.h), and one whose chat still has an earlier message
// waiting in the outbox waits there behind it (Network), so the service
// files them as the user wrote them. Nothing here retries: the outbox drain
// does. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/models/client_nonce.h"
#include "src/ui/chat_messages_api/send_chat_error.h"
#include "veltra/task.h"

namespace tavik::api {

// A send the service accepted.
struct SentMessage {
  std::int64_t message_id = 0;
  // The chat the service filed it under: a provisional direct message's
  // room once it was resolved for this send, else the chat id as given.
  std::string chat_id;
  bool operator==(const SentMessage&) const = default;
};

using SendChatResult = std::expected<SentMessage, SendChatError>;

// `written_at_ms` places a message written earlier (a note sent late) among
// the chat's messages the outbox holds; none: written now.
veltra::Task<SendChatResult> send_chat_kind(std::string chat_id, std::string body,
                                            std::optional<std::string> kind,
                                            std::optional<std::int64_t> reply_to, std::string nonce,
                                            std::optional<std::int64_t> written_at_ms = std::nullopt);

// 32 lower-case hexadecimal digits (the models' nonce maker).
using models::new_client_nonce;

// The content hashes of the canonical media blob URLs that stand as words in
// the body (or right after "[voice:"), distinct, in ascending order.
std::vector<std::string> media_references(std::string_view body);

// Whether `chat_id` names a channel the signed-in account `own` may send to.
bool is_sendable_chat_id(std::string_view chat_id, std::string_view own);

}  // namespace tavik::api
