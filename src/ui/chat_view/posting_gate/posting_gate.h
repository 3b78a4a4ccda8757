#pragma once
// Whether the user may write in the open chat, and what the composer slot
// says instead. derive_posting_gate is a pure function of its inputs, so the
// whole table of cases is testable without a screen; read_posting_gate_inputs
// gathers those inputs from the global signals (reading them subscribes the
// rendering chat view). Main thread only for the read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_list/postability/channel_post_restriction.h"

namespace tavik::chat_view {

inline constexpr std::string_view kSearchableCommunityNotice =
    "You can view this searchable community, but only members with channel permission can post.";
inline constexpr std::string_view kCheckingMembershipNotice = "Checking your group membership\u2026";
inline constexpr std::string_view kCheckingPermissionsNotice = "Checking your channel permissions\u2026";
inline constexpr std::string_view kLockedChannelNotice =
    "This channel is locked. New messages can't be sent here.";

enum class BlockTag : std::uint8_t {
  AccountBan = 0,
  AccountRestriction = 1,
  PeerBlockedMe = 2,
  BlockedByMe = 3,
  GroupLocked = 4,
};

struct BlockNotice {
  BlockTag tag = BlockTag::AccountBan;
  std::string text;
  bool operator==(const BlockNotice&) const = default;
};

struct AccountNotice {
  bool banned = false;  // false: a restriction
  std::string text;
  bool operator==(const AccountNotice&) const = default;
};

struct PostingGateInputs {
  std::string chat_id;
  std::string title;
  std::string group_id;
  bool is_group = false;
  postability::PostRestriction restriction;
  // The group part of the chat id, for a channel of a known group.
  std::optional<std::string> group_of_chat;
  std::optional<AccountNotice> account_notice;
  bool group_lock_entry = false;    // the chat has a lock entry
  bool refused_by_peer = false;     // the chat's last send was refused: the peer blocks the user
  bool peer_blocked_by_me = false;  // the DM's peer is in BLOCKED_USERS
  bool peer_blocks_me = false;      // the DM's peer is in INCOMING_BLOCKS
  // The group's cached channel of this id is named as a Welcome Lobby (a
  // channel's chat id is its uuid, not its name).
  bool lobby_by_name = false;
  bool operator==(const PostingGateInputs&) const = default;
};

struct PostingGate {
  std::uint8_t post_kind = 0;
  std::uint8_t post_reason = 0;
  bool composer_replaced = false;
  std::string post_notice;
  std::optional<BlockNotice> block_notice;
  bool peer_blocked_me = false;
  bool notice_from_account_or_group = false;
  std::string placeholder_handle;
  bool is_lobby_channel = false;
  bool is_home_or_self = false;
  // The group whose channel list is asked for again while the channel's
  // permissions are pending; none otherwise.
  std::optional<std::string> refresh_group;
  bool operator==(const PostingGate&) const = default;
};

// The sentence of a block notice tag: 2 and 3 the two block texts, 4 the
// group lock, 0, 1 and 5 the account notice's sentence (reads the account's
// moderation state).
std::string composer_block_notice(std::uint8_t tag);

PostingGate derive_posting_gate(const PostingGateInputs& in);

PostingGateInputs read_posting_gate_inputs(std::string_view chat_id, std::string_view title,
                                           std::string_view group_id, bool is_group);

}  // namespace tavik::chat_view
