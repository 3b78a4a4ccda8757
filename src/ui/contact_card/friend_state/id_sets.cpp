/*
 * Keeps each id set as one StringSetValue record: a load copies the record's values into a set,
 * and a store builds the record anew, so saving replaces whatever the key held.
 */
#include "src/ui/contact_card/friend_state/id_sets.h"

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::friend_state {

std::set<std::string> load_id_set(std::string_view key) {
  auto stored = app_client_store::get_value<store::StringSetValue>(key);
  if (!stored) return {};
  return {stored->values().begin(), stored->values().end()};
}

void store_id_set(std::string_view key, const std::set<std::string>& ids) {
  store::StringSetValue value;
  // std::set iterates in byte order, so the order of insertion never shows in the stored value.
  for (const std::string& id : ids) value.add_values(id);
  app_client_store::set_value(key, value);
}

void schedule_friend_state_push() {
  if (const auto& push = api::friendship_services().schedule_user_state_push) push();
}

}  // namespace tavik::friend_state
