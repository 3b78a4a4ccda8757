/*
 * Loads and stores the chat list's pinned order, pin overrides and archived set, and takes the pin
 * off chats as they are archived. save_archived_chats ties them together: it stores the set,
 * changes both pin signals, writes them out and then starts one background request for each chat
 * it unpinned.
 */
#include "src/ui/chat_list/stores/pins_and_archive.h"

#include <optional>
#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/read_state_api/chat_view_flags.h"
#include "veltra/spawn.h"

namespace tavik::chat_list {

namespace {

constexpr std::string_view kSelfChatId = "self";

void spawn_unpin_followup(std::string chat_id) {
  if (chat_id.empty()) return;
  // The id is a coroutine parameter and not a capture: the parameter lives in the coroutine's
  // frame, while the temporary lambda is gone before a suspended task resumes.
  veltra::spawn_detached([](std::string id) -> veltra::Task<void> {
    (void)co_await api::set_chat_view_flags(std::move(id), false, std::nullopt, std::nullopt);
  }(std::move(chat_id)));
}

}  // namespace

std::vector<std::string> load_pinned_order() {
  auto stored = app_client_store::get_value<store::StringListValue>(kPinnedOrderKey);
  if (!stored) return {};
  return {stored->values().begin(), stored->values().end()};
}

PinOverrides load_pin_overrides() {
  PinOverrides overrides;
  auto stored = app_client_store::get_value<store::BoolMapValue>(kPinOverridesKey);
  if (stored) overrides.insert(stored->entries().begin(), stored->entries().end());
  return overrides;
}

bool is_chat_pinned(std::string_view chat_id, bool pinned_by_default) {
  if (chat_id == kSelfChatId) return true;
  const PinOverrides& overrides = PIN_OVERRIDES.read();
  auto it = overrides.find(chat_id);
  return it != overrides.end() ? it->second : pinned_by_default;
}

void save_pinned_order(const std::vector<std::string>& order) {
  store::StringListValue value;
  value.mutable_values()->Assign(order.begin(), order.end());
  app_client_store::set_value(kPinnedOrderKey, value);
}

void save_pin_overrides() {
  store::BoolMapValue value;
  const PinOverrides& overrides = PIN_OVERRIDES.peek();
  value.mutable_entries()->insert(overrides.begin(), overrides.end());
  app_client_store::set_value(kPinOverridesKey, value);
}

ArchivedChats reload_archived_chats() {
  auto stored = app_client_store::get_value<store::StringSetValue>(local_store::kArchivedChatsKey);
  if (!stored) return {};
  return {stored->values().begin(), stored->values().end()};
}

void save_archived_chats(const ArchivedChats& archived) {
  store::StringSetValue value;
  value.mutable_values()->Assign(archived.begin(), archived.end());
  app_client_store::set_value(local_store::kArchivedChatsKey, value);

  // The ids are collected first because `overrides` refers to the very map that is changed below.
  ArchivedChats unpinned;
  const PinOverrides& overrides = PIN_OVERRIDES.peek();
  for (const std::string& chat_id : archived) {
    if (chat_id == kSelfChatId) continue;
    auto it = overrides.find(chat_id);
    // An override that is already false is passed over, so archiving the same set again sends no
    // second request.
    if (it != overrides.end() && it->second) unpinned.insert(chat_id);
  }
  if (unpinned.empty()) return;
  PIN_OVERRIDES.with_mut([&](PinOverrides& map) {
    // The entry is set to false and not erased, since without one is_chat_pinned would fall back
    // to the caller's default.
    for (const std::string& chat_id : unpinned) map[chat_id] = false;
  });
  PINNED_ORDER.with_mut([&](std::vector<std::string>& order) {
    std::erase_if(order, [&](const std::string& id) { return unpinned.contains(id); });
  });
  // Both signals must be changed by now, because these saves write what the signals hold.
  save_pinned_order(PINNED_ORDER.peek());
  save_pin_overrides();
  for (const std::string& chat_id : unpinned) spawn_unpin_followup(chat_id);
}

}  // namespace tavik::chat_list
