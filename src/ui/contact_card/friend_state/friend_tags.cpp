#include "src/ui/contact_card/friend_state/friend_tags.h"

#include <utility>

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/app/user_state_sync/user_state_hydrate.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/local_store/proto/value_records.pb.h"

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
    auto& entry = (*value.mutable_entries())[id];
    for (const auto& tag : list) entry.add_values(tag);
  }
  app_client_store::set_value(kFriendTagsKey, value);
}

void set_friend_tags(std::string_view account_id, std::vector<std::string> tags) {
  const std::string id(models::trim_white_space(account_id));
  if (id.empty()) return;
  FRIEND_TAGS.with_mut([&](FriendTags& map) {
    if (tags.empty()) {
      map.erase(id);
    } else {
      map[id] = std::move(tags);
    }
  });
  // A re-pull within a few seconds keeps this edit over the server's tags.
  (*user_state_sync::RECENT_FRIEND_TAG_EDITS)[id] = models::now_unix_ms();
  if (const auto& push = api::friendship_services().schedule_user_state_push) push();
}

}  // namespace tavik::friend_state
