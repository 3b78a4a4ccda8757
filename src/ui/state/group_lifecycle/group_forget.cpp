/*
 * Removes one group's data from signals, caches and the key-value store in a single synchronous
 * pass. The trimmed id is the key throughout, and the set of channel ids, gathered near the start,
 * drives the removal of whatever is kept per channel. Part of that set is read from the group's
 * channel cache entry, so the entry must not be erased before the set is built. Most steps report
 * whether they erased something, so a map that never held the group counts as unchanged.
 */
#include "src/ui/state/group_lifecycle/group_forget.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "src/models/white_space.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/group_channel_ids.h"
#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/group_lifecycle/group_searchability.h"
#include "src/ui/state/group_lifecycle/group_sync.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/role_state.h"

namespace tavik::group_lifecycle {

namespace {

using groups_api::GroupTextMap;

// Joins two sources, as either may know a channel the other lacks: c1 and c2 from the listing with
// c2 and c3 from the cache give c1, c2 and c3. Cached channels without an id are passed over.
std::set<std::string> channel_ids_of(const std::string& id) {
  std::vector<std::string> listed = chat_local::group_channel_ids(id);
  std::set<std::string> channels(listed.begin(), listed.end());
  const auto& groups = chat_list::GROUP_CHANNELS_CACHE.peek().entries();
  if (auto group = groups.find(id); group != groups.end()) {
    for (const auto& channel : group->second.entries())
      if (!channel.channel_uuid().empty()) channels.insert(channel.channel_uuid());
  }
  return channels;
}

// Each mark's key is a prefix followed directly by the chat id, so four exact keys are removed
// without a scan of the store.
void forget_chat(std::string_view chat_id) {
  chat_local::forget_chat_local(chat_id);
  for (std::string_view prefix : {local_store::kLastSeenPrefix, local_store::kLastDeliveredPrefix,
                                  local_store::kLastOpenedPrefix, local_store::kSeenPrefix})
    app_client_store::remove_value(std::string(prefix).append(chat_id));
}

// The message lists and last-seen marks kept under "<group>:".
void forget_prefixed_chats(const std::string& id) {
  // The colon ends the id: forgetting g1 matches g1:old but not g12:old.
  const std::string scope = id + ":";
  // Gathered in full before anything is forgotten, so no list is altered while it is being walked.
  // A chat found both in memory and in the store is forgotten once.
  std::set<std::string> chats;
  for (const std::string& chat : chat_local::cached_chat_ids())
    if (chat.starts_with(scope)) chats.insert(chat);
  // The store's keys carry the messages prefix before the chat id; it is cut off again below, as
  // the set holds bare chat ids.
  const std::string messages = std::string(local_store::kChatMessagesPrefix).append(scope);
  for (const std::string& key : app_client_store::keys_with_prefix(messages))
    chats.insert(key.substr(local_store::kChatMessagesPrefix.size()));
  for (const std::string& chat : chats) chat_local::forget_chat_local(chat);
  const std::string last_seen = std::string(local_store::kLastSeenPrefix).append(scope);
  for (const std::string& key : app_client_store::keys_with_prefix(last_seen))
    app_client_store::remove_value(key);
}

template <typename Signal>
void erase_key(const Signal& signal, const std::string& id) {
  // Works for sets and maps alike, since erase by key returns the number removed; an absent id
  // gives 0 and reports no change.
  signal.change([&](auto& map) { return map.erase(id) > 0; });
}

void erase_text(const veltra::GlobalSignal<GroupTextMap>& map, const std::string& id, void (*save)()) {
  // The callback below can't report that nothing changed, so an absent id leaves here, before the
  // signal is touched or the map written.
  if (!map.peek().contains(id)) return;
  map.with_mut([&](GroupTextMap& entries) { entries.erase(id); });
  save();
}

void forget_in_memory(const std::string& id, const std::set<std::string>& channels) {
  erase_key(groups_api::SERVER_GROUP_IDS, id);
  erase_key(SEARCHABILITY_PENDING, id);
  erase_key(SEARCHABILITY_REPORTS, id);
  // A plain list without a key to erase by, so it is searched for the group's entries.
  groups_api::SEARCHED_COMMUNITIES.change([&](auto& communities) {
    return std::erase_if(communities, [&](const auto& entry) { return entry.group_id == id; }) > 0;
  });
  erase_key(groups_api::GROUP_RECORD_CACHE, id);
  erase_key(group_members::GROUP_MEMBERS, id);
  erase_key(groups_api::GROUP_MEMBER_COUNTS, id);
  erase_key(groups_api::GROUP_MEMBER_CURSORS, id);
  groups_api::MEMBER_PAGES_IN_FLIGHT->erase(id);
  call_runtime::LIVE_MESSAGES.change([&](call_runtime::LiveMessages& live) {
    // Summed over the channels, so a single hit is enough to report a change: 0, 1 and 0 erased
    // give true.
    std::size_t erased = 0;
    for (const std::string& channel : channels) erased += live.by_chat.erase(channel);
    return erased > 0;
  });
  clear_pending_group_create(id);
  GROUP_LIST_REQUESTS->adopted_after.erase(id);
}

void forget_stored(const std::string& id, const std::set<std::string>& channels) {
  // Works on a copy, so the signal is set only when a row went. The rows are saved first because
  // setting the signal moves them away.
  std::vector<wire::UserGroupRecord> rows = groups_api::USER_GROUPS.peek();
  if (std::erase_if(rows, [&](const wire::UserGroupRecord& row) { return row.id() == id; }) > 0) {
    groups_api::save_user_groups(rows);
    groups_api::USER_GROUPS.set(std::move(rows));
  }
  erase_text(groups_api::GROUP_PHOTOS, id, groups_api::save_group_photos);
  erase_text(groups_api::GROUP_TERMS, id, groups_api::save_group_terms);
  erase_text(groups_api::SERVER_GROUP_URL_SLUGS, id, groups_api::save_server_group_url_slugs);
  erase_text(groups_api::GROUP_LANDINGS, id, groups_api::save_group_landings);
  erase_key(group_members::GROUP_OWNER_ID, id);
  // Role and power keys are the group id, two colons and the member. The separator keeps g1 from
  // matching the keys of g10.
  const std::string scope = id + "::";
  for (const auto* scoped : {&group_members::MEMBER_ROLES, &group_members::MEMBER_POWERS}) {
    scoped->change([&](local_store::TextListMap& map) {
      return std::erase_if(map, [&](const auto& entry) { return entry.first.starts_with(scope); }) > 0;
    });
  }
  groups_api::CHANNEL_ACCESS.change([&](groups_api::ChannelAccessEntries& entries) {
    std::size_t erased = 0;
    for (const std::string& channel : channels) erased += entries.erase(channel);
    return erased > 0;
  });
  chat_list::GROUP_CHANNELS_CACHE.change(
      [&](chat_list::GroupChannelsCacheMap& cache) { return cache.mutable_entries()->erase(id) > 0; });
}

}  // namespace

void forget_group_locally(std::string_view group_id) {
  const std::string id(models::trim_white_space(group_id));
  // With an empty id the scopes used further on would shrink to bare colons and no longer stand
  // for one group.
  if (id.empty()) return;
  group_previews::GROUP_PREVIEW_STATE.change(
      [&](group_previews::GroupPreviewStateMap& state) { return state.mutable_entries()->erase(id) > 0; });
  const std::set<std::string> channels = channel_ids_of(id);
  for (const std::string& channel : channels) forget_chat(channel);
  forget_prefixed_chats(id);
  forget_in_memory(id, channels);
  forget_stored(id, channels);
}

}  // namespace tavik::group_lifecycle
