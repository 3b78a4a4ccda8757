/*
 * Connects the send path to the DM, lock-mark and group code by filling function slots, and
 * carries an uploaded picture to its owner. The send path later reaches this code through those
 * slots, apply_uploaded_photo included. That coroutine picks the owner from the target string: the
 * own avatar is shown before the account update, while a group photo enters the local map only
 * after the group update succeeded.
 */
#include "src/ui/state/send_path_links/send_path_links.h"

#include <utility>

#include "src/ui/chat_messages_api/account/account_writes.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/dm_send_channel.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_update.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/me_sync/account_changes.h"
#include "src/ui/state/send_path_links/dm_audit_facts.h"
#include "src/ui/state/ui_flags/group_lock/group_lock_notice.h"

namespace tavik::app {

void link_send_path_neighbours(api::SendPathServices& services) {
  services.is_resolvable_provisional_dm_id = [](std::string_view chat_id) {
    return api::is_resolvable_provisional_dm_id(chat_id);
  };
  services.resolve_dm_channel = api::resolve_dm_send_channel;
  services.dm_audit_facts = dm_audit_facts_for;
  services.forget_dm_genesis = [](std::string_view chat_id) { dm_genesis::clear_channel_lock(chat_id); };
  services.note_group_locked = [](std::string_view channel_id, std::string_view text) {
    ui_flags::record_group_lock_refusal(channel_id, text);
  };
  services.apply_photo = apply_uploaded_photo;
}

// Takes its strings by value, so they live in the coroutine across the awaits.
veltra::Task<bool> apply_uploaded_photo(std::string target, std::string url) {
  if (target == api::kOwnAvatarTarget) {
    // Shown at once; the account fetch after the change confirms it.
    profile::OWN_AVATAR_URL.set(url);
    api::AccountFields fields;
    fields.avatar_url = std::move(url);
    co_return (co_await me_sync::update_account_fields(std::move(fields))).has_value();
  }
  if (!target.starts_with(api::kGroupPhotoTargetPrefix)) co_return false;
  std::string group_id = target.substr(api::kGroupPhotoTargetPrefix.size());
  // A bare "group-photo:" names no group, so it ends here before any request.
  if (group_id.empty()) co_return false;

  groups_api::GroupChanges changes;
  // Copied, not moved, because the photo map below still needs the url.
  changes.photo_url = url;
  if (!co_await groups_api::update_group(group_id, std::move(changes))) co_return false;
  groups_api::GROUP_PHOTOS.with_mut([&](groups_api::GroupTextMap& photos) {
    photos.insert_or_assign(std::move(group_id), std::move(url));
  });
  // The map was changed in memory; this call stores it, so the photo is there after a restart.
  groups_api::save_group_photos();
  co_return true;
}

}  // namespace tavik::app
