/*
 * Decides whether the composer is shown and which notice stands in its place.
 * read_posting_gate_inputs collects the channel restriction, the account's moderation state and
 * the lock or block state into plain values, and derive_posting_gate turns those into the gate
 * without reading any signal. The restriction and the block notice are worked out independently,
 * so a gate can carry both. composer_block_notice supplies the sentences to both steps.
 */
#include "src/ui/chat_view/posting_gate/posting_gate.h"

#include <algorithm>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_view/moderation_until/moderation_until.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/dm_genesis/send_blocked.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/ui_flags/moderation_notices.h"

namespace tavik::chat_view {

namespace {

// A fallback text is returned even for kind 0, where posting is allowed, so the notice means
// something only when composer_replaced is set.
std::string_view notice_for(postability::PostRestriction r) {
  if (r.kind == 1 && r.reason == 0) return kSearchableCommunityNotice;
  if (r.kind == 2 && r.reason == 0) return kCheckingMembershipNotice;
  if (r.kind == 2) return kCheckingPermissionsNotice;
  return kLockedChannelNotice;
}

// Lowercases ASCII letters and turns each space into a hyphen: "My Team Chat" becomes
// "my-team-chat".
std::string handle_of(std::string_view title) {
  std::string handle = models::ascii_lower(title);
  std::replace(handle.begin(), handle.end(), ' ', '-');
  return handle;
}

}  // namespace

std::string composer_block_notice(std::uint8_t tag) {
  switch (tag) {
    case 2:
      return "The other party has blocked you.";
    case 3:
      return "You have blocked this user.";
    case 4:
      return "This group has been locked.";
    default:
      break;
  }
  // A current moderation block overrides the tag, so tag 0 still gives the restriction text when
  // the block is no ban. Without a block the tag decides: 0 is a ban, anything else a restriction,
  // with no duration tail.
  const auto block = ui_flags::current_moderation_block();
  const bool banned = block ? block->kind == ui_flags::ModerationBlock::Kind::AccountBanned : tag == 0;
  return moderation_until::ban_notice_text(banned, block ? block->expires_at_ms : std::nullopt,
                                           block && block->permanent,
                                           identity::session_or_me_account_id().value_or(""));
}

PostingGate derive_posting_gate(const PostingGateInputs& in) {
  PostingGate g;
  g.post_kind = in.restriction.kind;
  g.post_reason = in.restriction.reason;
  // The composer stays for kind 0 and for kind 1 with reason 4; every other pair replaces it.
  g.composer_replaced = !(g.post_kind == 0 || (g.post_kind == 1 && g.post_reason == 4));
  g.post_notice = std::string(notice_for(in.restriction));
  // Reason 0 of kind 2 is the membership check, which asks for no refresh. For the other reasons
  // the trimmed group id is preferred, then the chat id's group, and with neither there is nothing
  // to refresh.
  if (g.post_kind == 2 && g.post_reason != 0) {
    std::string group(models::trim_white_space(in.group_id));
    if (group.empty()) group = in.group_of_chat.value_or("");
    if (!group.empty()) g.refresh_group = std::move(group);
  }

  // The order is the precedence: the account notice hides all others, a group considers only its
  // lock, and a direct message puts a refused send before the user's own block.
  if (in.account_notice) {
    g.block_notice =
        BlockNotice{in.account_notice->banned ? BlockTag::AccountBan : BlockTag::AccountRestriction,
                    in.account_notice->text};
    g.notice_from_account_or_group = true;
  } else if (in.is_group) {
    if (in.group_lock_entry) {
      g.block_notice = BlockNotice{BlockTag::GroupLocked, composer_block_notice(4)};
      g.notice_from_account_or_group = true;
    }
  } else if (in.refused_by_peer) {
    g.block_notice = BlockNotice{BlockTag::PeerBlockedMe, composer_block_notice(2)};
    g.peer_blocked_me = true;
  } else {
    if (in.peer_blocked_by_me) g.block_notice = BlockNotice{BlockTag::BlockedByMe, composer_block_notice(3)};
    // A peer's block without a refused send sets the flag but no notice. The flag is independent
    // of the user's own block, so both can hold.
    g.peer_blocked_me = in.peer_blocks_me;
  }

  // The match is exact, so "Home" is an ordinary chat.
  g.is_home_or_self = in.chat_id == "home" || in.chat_id == "self";
  g.placeholder_handle = g.is_home_or_self ? "self-(only-you)" : handle_of(in.title);
  g.is_lobby_channel = in.is_group && (chat_list::is_welcome_lobby_slug(in.chat_id) || in.lobby_by_name);
  return g;
}

PostingGateInputs read_posting_gate_inputs(std::string_view chat_id, std::string_view title,
                                           std::string_view group_id, bool is_group) {
  PostingGateInputs in;
  in.chat_id = std::string(chat_id);
  in.title = std::string(title);
  in.group_id = std::string(group_id);
  in.is_group = is_group;
  in.restriction = postability::channel_post_restriction(group_id, chat_id);
  // Looked up only for a blank group id, the one case in which derive_posting_gate falls back to
  // it.
  if (models::trim_white_space(group_id).empty()) in.group_of_chat = postability::group_of_channel(chat_id);
  if (const auto block = ui_flags::current_moderation_block()) {
    const bool banned = block->kind == ui_flags::ModerationBlock::Kind::AccountBanned;
    in.account_notice = AccountNotice{banned, composer_block_notice(banned ? 0 : 1)};
  }
  // Only the fields of the matching chat type are filled; the others keep their false defaults.
  // The discarded CHANNEL_LOCKS read subscribes the rendering view to lock changes.
  if (is_group) {
    (void)dm_genesis::CHANNEL_LOCKS.read();
    in.group_lock_entry = dm_genesis::has_dm_genesis_entry(chat_id);
    // With a blank group id the chat id itself serves as the key of the channel cache.
    const std::string_view group = models::trim_white_space(group_id).empty() ? chat_id : group_id;
    const std::optional<std::string> name = chat_list::cached_channel_name(group, chat_id);
    in.lobby_by_name = name && chat_list::is_welcome_lobby_slug(*name);
  } else {
    in.refused_by_peer = dm_genesis::is_dm_send_blocked(chat_id);
    // Stays empty while the peer's account number is unknown, and then neither block set yields a
    // match.
    std::optional<std::string> peer;
    if (const auto number = chat_open::lookup_dm_peer_account_number(chat_id))
      peer = chat_open::account_key_for(*number);
    in.peer_blocked_by_me = friend_state::is_blocked_user(peer);
    in.peer_blocks_me = friend_state::is_blocking_me(peer);
  }
  return in;
}

}  // namespace tavik::chat_view
