#pragma once
// The records that the notice globals hold (ui_flags.h). Plain values; a
// global holding none shows nothing.

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::ui_flags {

// The appeal state of a moderation record, a group lock or a censored
// message. A notice raised without a known appeal state is NotAppealed.
struct AppealStatus {
  enum class Kind { Rejected, NotAppealed, Pending };
  Kind kind = Kind::NotAppealed;
  std::optional<std::int64_t> decided_at_ms;  // Rejected only; Unix milliseconds

  static AppealStatus rejected(std::optional<std::int64_t> decided_at_ms) {
    return {Kind::Rejected, decided_at_ms};
  }
  static AppealStatus not_appealed() { return {}; }
  static AppealStatus pending() { return {Kind::Pending, std::nullopt}; }
  bool operator==(const AppealStatus&) const = default;
};

struct ModerationRecord {
  std::optional<std::int64_t> expires_at_ms;  // none: no known end
  AppealStatus appeal;
  bool banned = false;  // false: a restriction
  bool permanent = false;
  bool operator==(const ModerationRecord&) const = default;
};

// Why an action in the open chat is refused.
struct ModerationBlock {
  enum class Kind {
    AccountBanned = 0,
    AccountRestricted = 1,
    BlockedByPeer = 2,
    PeerBlocked = 3,
    GroupLocked = 4
  };
  Kind kind = Kind::AccountBanned;
  bool permanent = false;                     // AccountBanned and AccountRestricted only
  std::optional<std::int64_t> expires_at_ms;  // likewise
  bool operator==(const ModerationBlock&) const = default;
};

struct GroupLockNotice {
  AppealStatus appeal;
  std::string group_id;  // the subject of a group-lock appeal
  std::string group_name;
  std::string group_handle;  // the group's URL handle
  bool operator==(const GroupLockNotice&) const = default;
};

struct CensorNotice {
  AppealStatus appeal;
  std::string chat_id;
  std::uint64_t message_id = 0;
  bool operator==(const CensorNotice&) const = default;
};

struct BannedAccountNotice {
  std::string message;                      // shown to the banned user
  std::optional<std::string> appeal_token;  // lets the signed-out user appeal
  bool operator==(const BannedAccountNotice&) const = default;
};

struct ReportResult {
  std::string title;
  std::string body;
  bool operator==(const ReportResult&) const = default;
};

// A friend-relationship event or system note from the friend-event list.
struct FriendEvent {
  std::string event_id;
  std::int64_t event_ts_ms = 0;
  std::string kind;
  std::string actor_id;
  std::string peer_id;
  std::string body;
  bool operator==(const FriendEvent&) const = default;
};

}  // namespace tavik::ui_flags
