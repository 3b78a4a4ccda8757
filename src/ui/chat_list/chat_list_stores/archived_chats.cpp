/*
 * Keeps the archived set in the client store and carries archiving over to the pins. A save writes
 * the set first, then finds the chats that lose their pin, and touches the pin signals and the
 * server only if there are some.
 */
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"

#include <algorithm>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/chat_list/chat_list_stores/chat_view_followups.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_list {

std::set<std::string> reload_archived_chats() {
  auto stored = app_client_store::get_value<store::StringSetValue>(local_store::kArchivedChatsKey);
  if (!stored) return {};
  return {stored->values().begin(), stored->values().end()};
}

void save_archived_chats(const std::set<std::string>& chats) {
  store::StringSetValue value;
  for (const std::string& id : chats) value.add_values(id);
  app_client_store::set_value(local_store::kArchivedChatsKey, value);

  std::vector<std::string> unpinned;
  const PinOverrides& overrides = PIN_OVERRIDES.peek();
  for (const std::string& id : chats) {
    if (id == "self") continue;
    // The whole set is walked on each save, but a chat unpinned earlier now has a false override
    // and is skipped, so the server is not told again.
    if (auto it = overrides.find(id); it != overrides.end() && it->second) unpinned.push_back(id);
  }
  if (unpinned.empty()) return;

  PinOverrides next = overrides;
  std::vector<std::string> order = PINNED_ORDER.peek();
  for (const std::string& id : unpinned) {
    next[id] = false;
    // Removes every occurrence: {"x", "a", "self", "a"} becomes {"x", "self"}.
    std::erase(order, id);
  }
  save_pinned_order(std::move(order));
  PIN_OVERRIDES.set(std::move(next));
  for (const std::string& id : unpinned) spawn_pin_followup(id, false);
}

}  // namespace tavik::chat_list
