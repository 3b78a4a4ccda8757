/*
 * Turns a failed send into the sentence its user reads, and tells a caller whether send_chat_kind
 * has already put that sentence in a toast.
 */
#include "src/ui/chat_messages_api/send_chat_error.h"

#include <fmt/format.h>

namespace tavik::api {

std::optional<std::string> final_refusal_text(const SendChatError& error) {
  using Kind = SendChatError::Kind;
  switch (error.kind) {
    case Kind::MemberMuted:
    case Kind::ChannelArchived:
    case Kind::GroupLocked:
    case Kind::BodyTooLong:
      return error.text;
    case Kind::LobbyAgeUnverified:
      return std::string(kLobbyAgeUnverifiedText);
    case Kind::BadChannel:
      return std::string("This chat can't receive messages.");
    case Kind::Other:
      // The same statuses keep the message in the outbox, so no final text exists yet: 503 gives
      // none, while 404 gives "The server refused this message (HTTP 404)."
      if (error.status == 429 || error.status >= 500) return std::nullopt;
      return fmt::format("The server refused this message (HTTP {}).", error.status);
    case Kind::SignedOut:
    case Kind::Network:
    case Kind::Unauthorized:
    case Kind::Forbidden:
    case Kind::MentionBlocked:
    case Kind::MalformedResponse:
    case Kind::Duplicate:
      return std::nullopt;
  }
  return std::nullopt;
}

bool refusal_already_shown(const SendChatError& error) {
  return error.kind == SendChatError::Kind::BodyTooLong ||
         error.kind == SendChatError::Kind::LobbyAgeUnverified;
}

}  // namespace tavik::api
