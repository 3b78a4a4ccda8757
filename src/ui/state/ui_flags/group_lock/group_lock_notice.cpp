/*
 * Builds the group-lock notice from a channel's lock mark and the group lists, and picks the
 * notice that fits a refused action. The lock mark is the link between the two halves: a refused
 * send writes it first, and the capture then reads it back.
 */
#include "src/ui/state/ui_flags/group_lock/group_lock_notice.h"

#include <string>
#include <tuple>
#include <utility>

#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::ui_flags {

namespace {

// The group whose cached channel list holds the channel; empty when none does.
std::string group_of_channel(std::string_view channel_id) {
  // Searches group by group and stops at the first match.
  for (const auto& [group_id, channels] : chat_list::GROUP_CHANNELS_CACHE.peek().entries()) {
    for (const auto& channel : channels.entries()) {
      if (channel.channel_uuid() == channel_id) return group_id;
    }
  }
  return {};
}

}  // namespace

void capture_group_lock_notice(std::string_view chat_id) {
  const std::optional<dm_genesis::LockRecord> lock = dm_genesis::channel_lock(chat_id);
  // Without a lock these defaults stay: not appealed and no group.
  GroupLockNotice notice;
  if (lock) {
    notice.appeal = lock->appeal;
    notice.group_id = lock->group_id;
  }
  if (!notice.group_id.empty()) {
    auto [name, handle] = groups_api::group_url_slug_of(notice.group_id);
    notice.group_name = std::move(name);
    notice.group_handle = std::move(handle);
  }
  // The texts kept with the lock stand in for what the group lists no longer know.
  if (lock && notice.group_name.empty()) notice.group_name = lock->group_name;
  // Name and handle fall back separately, so a listed name can go with a handle kept in the lock.
  if (lock && notice.group_handle.empty()) notice.group_handle = lock->group_handle;
  if (!GROUP_LOCK_NOTICE.peek()) GROUP_LOCK_NOTICE.set(std::move(notice));
}

void show_moderation_block(const ModerationBlock& block, std::string_view chat_id) {
  using Kind = ModerationBlock::Kind;
  switch (block.kind) {
    case Kind::AccountBanned:
    case Kind::AccountRestricted:
      // The stored record wins over the block: a restriction refused while a ban is stored shows
      // the ban.
      if (const std::optional<ModerationRecord>& state = MODERATION_STATE.peek()) {
        set_moderation_notice(*state);
      } else {
        set_moderation_notice(ModerationRecord{block.expires_at_ms, AppealStatus::not_appealed(),
                                               block.kind == Kind::AccountBanned, block.permanent});
      }
      return;
    case Kind::BlockedByPeer:
    case Kind::PeerBlocked:
      return;
    case Kind::GroupLocked:
      capture_group_lock_notice(chat_id);
      return;
  }
}

void record_group_lock_refusal(std::string_view channel_id, std::string_view text) {
  dm_genesis::LockRecord record;
  // Only the appeal carries over from an earlier mark; text, group and names are written anew.
  if (auto earlier = dm_genesis::channel_lock(channel_id)) record.appeal = earlier->appeal;
  record.copy = std::string(text);
  record.group_id = group_of_channel(channel_id);
  if (!record.group_id.empty()) {
    std::tie(record.group_name, record.group_handle) = groups_api::group_url_slug_of(record.group_id);
  }
  // Must come before the capture, which takes appeal, group and fallback texts from this mark.
  dm_genesis::set_channel_lock(channel_id, std::move(record));
  capture_group_lock_notice(channel_id);
}

}  // namespace tavik::ui_flags
