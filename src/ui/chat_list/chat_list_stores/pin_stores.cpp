/*
 * Loads and stores the pin order and the pin overrides, and answers whether a chat is pinned. The
 * load and store pairs serve the two stored signals, so setting a signal is how a change reaches
 * its key. The two are saved separately, and a caller that unpins a chat has to update both.
 */
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::chat_list {

std::vector<std::string> load_pinned_order() {
  auto stored = app_client_store::get_value<store::StringListValue>(kPinnedOrderKey);
  if (!stored) return {};
  return {stored->values().begin(), stored->values().end()};
}

void store_pinned_order(const std::vector<std::string>& order) {
  store::StringListValue value;
  for (const std::string& id : order) value.add_values(id);
  app_client_store::set_value(kPinnedOrderKey, value);
}

PinOverrides load_pin_overrides() {
  auto stored = app_client_store::get_value<store::BoolMapValue>(kPinOverridesKey);
  if (!stored) return {};
  return {stored->entries().begin(), stored->entries().end()};
}

void store_pin_overrides(const PinOverrides& overrides) {
  store::BoolMapValue value;
  for (const auto& [id, pinned] : overrides) (*value.mutable_entries())[id] = pinned;
  app_client_store::set_value(kPinOverridesKey, value);
}

bool is_chat_pinned(std::string_view chat_id, bool pinned_by_default) {
  // Read before the "self" test, so the caller subscribes whichever branch answers.
  const PinOverrides& overrides = PIN_OVERRIDES.read();
  if (chat_id == "self") return true;
  // A stored false is an answer too: it beats a default of true.
  if (auto it = overrides.find(chat_id); it != overrides.end()) return it->second;
  return pinned_by_default;
}

void save_pinned_order(std::vector<std::string> order) { PINNED_ORDER.set(std::move(order)); }

void save_pin_overrides() { PIN_OVERRIDES.set(PIN_OVERRIDES.peek()); }

}  // namespace tavik::chat_list
