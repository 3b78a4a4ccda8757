#pragma once
// SendChatError: how sending one chat message failed. The text of the five
// text-carrying kinds is what the user sees.

#include <cstdint>
#include <string>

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

}  // namespace tavik::api
