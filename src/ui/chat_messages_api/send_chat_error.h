#pragma once
// SendChatError: how sending one chat message failed. The text of the five
// text-carrying kinds is what the user sees.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::api {

struct SendChatError {
  enum class Kind {
    SignedOut,           // nobody (or somebody else) is signed in now
    Network,             // not completed in transport, or the DM room is not known yet
    Unauthorized,        // 401
    Forbidden,           // 403
    LobbyAgeUnverified,  // 403 "lobby_age_unverified"
    MemberMuted,         // 403 "member_muted" (text)
    MentionBlocked,      // 403 "mention_blocked" (text)
    ChannelArchived,     // 403 "channel_archived" (text)
    GroupLocked,         // 403 "group_locked" (text)
    BodyTooLong,         // 400 "body_too_long" (text)
    Other,               // any other status
    MalformedResponse,   // a 2xx answer that does not decode
    BadChannel,          // a chat id that names no channel; nothing queued
    Duplicate,           // the same text to the same channel is on the wire now
  };
  Kind kind = Kind::Other;
  std::string text;
  std::uint16_t status = 0;  // Other only

  static SendChatError of(Kind kind) { return SendChatError{kind, {}, 0}; }
  static SendChatError with_text(Kind kind, std::string text) {
    return SendChatError{kind, std::move(text), 0};
  }
  static SendChatError other(std::uint16_t status) { return SendChatError{Kind::Other, {}, status}; }

  bool operator==(const SendChatError&) const = default;
};

inline constexpr std::string_view kLobbyAgeUnverifiedText =
    "Confirm you're 18+ in Settings \u2192 Birthday to use the Global Lobby.";

// Why the service refused the message for good, as the user reads it; none
// when the send may still succeed (the outbox keeps it: no connection, a
// lapsed session, a busy or failing server), when it did succeed
// (an undecodable answer to an accepted send), for a duplicate of a send
// on the wire, when the account changed, and for the refusals the chat view
// answers by removing the message (Forbidden, MentionBlocked).
std::optional<std::string> final_refusal_text(const SendChatError& error);

// Whether send_chat_kind has already shown final_refusal_text as a toast.
bool refusal_already_shown(const SendChatError& error);

}  // namespace tavik::api
