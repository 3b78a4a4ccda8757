/*
 * Stores each friend's tags, works out what a contact shows and applies edits. Both edit paths end
 * in put_entry, which saves the map and notes the time of the edit in RECENT_FRIEND_TAG_EDITS; the
 * re-pull in friendship_rehydrate.cpp reads those times to decide whose tags win. Both then
 * schedule the user-state push, but only toggle_friend_tag also posts the tags to the friends
 * service.
 */
#include "src/ui/contact_card/friend_state/friend_tags.h"

#include <algorithm>
#include <utility>

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/contact_card/friend_state/id_sets.h"
#include "src/ui/contact_card/friend_state/tag_palette.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/spawn.h"

namespace tavik::friend_state {

FriendTags load_friend_tags() {
  FriendTags out;
  const auto stored = app_client_store::get_value<store::StringListMapValue>(kFriendTagsKey);
  if (!stored) return out;
  for (const auto& [id, list] : stored->entries()) out[id] = {list.values().begin(), list.values().end()};
  return out;
}

void save_friend_tags(const FriendTags& tags) {
  store::StringListMapValue value;
  for (const auto& [id, list] : tags) {
    // Indexing creates the entry even when the list is empty, so such an account is still in the
    // map after a load.
    auto& entry = (*value.mutable_entries())[id];
    for (const auto& tag : list) entry.add_values(tag);
  }
  app_client_store::set_value(kFriendTagsKey, value);
}

namespace {

// Replaces the account's entry (an empty list removes it) and remembers the
// edit, so a re-pull within a few seconds keeps it over the server's tags.
void put_entry(const std::string& id, std::vector<std::string> tags) {
  // An empty list erases the key instead of storing an empty vector. The time is noted in either
  // case, so a removal is protected from the next re-pull just as a change is.
  FRIEND_TAGS.with_mut([&](FriendTags& map) {
    if (tags.empty()) {
      map.erase(id);
    } else {
      map[id] = std::move(tags);
    }
  });
  (*user_state_sync::RECENT_FRIEND_TAG_EDITS)[id] = models::now_unix_ms();
}

bool holds(const std::vector<std::string>& tags, std::string_view tag) {
  return std::ranges::find(tags, tag) != tags.end();
}

// Takes its arguments by value because the task can outlive the call that spawned it.
veltra::Task<void> post_tags(std::string id, std::vector<std::string> tags) {
  // The stored tags stay whatever the service says; the next re-pull settles them.
  co_await friends_api::put_friend_tags(std::move(id), std::move(tags));
}

}  // namespace

void set_friend_tags(std::string_view account_id, std::vector<std::string> tags) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) return;
  // Keeps the order of the input: {"friend", "Work", "homies", "Work", "VIP"} becomes {"Work",
  // "VIP"}.
  std::vector<std::string> presets;
  for (std::string& tag : tags)
    if (is_preset_friend_tag(tag) && !holds(presets, tag)) presets.push_back(std::move(tag));
  put_entry(id, std::move(presets));
  schedule_friend_state_push();
}

std::set<std::string> friend_tags_for(std::string_view account_id, bool is_friend) {
  // Returns before FRIEND_TAGS is read, so stored tags play no part for a non-friend.
  if (!is_friend) return {std::string(kNotFriendsYetTag)};
  std::set<std::string> tags;
  const std::string id(models::trim_white_space(account_id));
  const FriendTags& map = FRIEND_TAGS.read();
  // A blank id is never matched against the map; a friend with such an id gets the default tag.
  if (auto found = map.find(id); !id.empty() && found != map.end()) {
    for (const std::string& tag : found->second)
      if (tag != kNotFriendsYetTag) tags.insert(tag);
  }
  if (tags.empty()) tags.insert(std::string(kDefaultFriendTag));
  return tags;
}

std::vector<std::string> friend_tag_filter_list(std::string_view account_id) {
  // The set has lost the stored order, so the loop walks the palette to get a fixed one. A stored
  // tag that is not in the palette drops out.
  const std::set<std::string> tags = friend_tags_for(account_id, true);
  std::vector<std::string> list;
  for (const FriendTagColour& preset : friend_tag_palette())
    if (tags.contains(std::string(preset.tag))) list.emplace_back(preset.tag);
  return list;
}

void toggle_friend_tag(std::string_view account_id, std::string_view tag, bool is_friend) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) return;
  std::vector<std::string> tags;
  // Works on a copy, so the early returns below leave the stored entry untouched.
  if (auto found = FRIEND_TAGS.peek().find(id); found != FRIEND_TAGS.peek().end()) tags = found->second;
  if (tag == kNotFriendsYetTag) {
    if (is_friend) return;
    // Checked before the clear. If the pseudo-tag was there, the list stays empty and put_entry
    // removes the entry; if not, it replaces every other tag.
    const bool had = holds(tags, tag);
    tags.clear();
    if (!had) tags.emplace_back(tag);
  } else {
    if (!is_friend) return;
    // Dropped before the size check, so the pseudo-tag cannot count as a second tag: {"Not friends
    // yet", "Work"} still has "Work" as its only one.
    std::erase(tags, kNotFriendsYetTag);
    if (holds(tags, tag)) {
      if (tags.size() == 1) return;
      std::erase(tags, tag);
    } else {
      tags.emplace_back(tag);
    }
  }
  // Passes a copy, because the post below needs the same list and moves from it.
  put_entry(id, tags);
  schedule_friend_state_push();
  identity::spawn_for_session(post_tags(id, std::move(tags)));
}

}  // namespace tavik::friend_state
