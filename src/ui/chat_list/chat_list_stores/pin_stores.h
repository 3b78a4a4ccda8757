#pragma once
// Which chats are pinned and in which order. A chat is pinned when
// PIN_OVERRIDES says so, else when its row is pinned by default (only the
// notes row is); "self" is always pinned. PINNED_ORDER may list chats that
// are no longer pinned and miss pinned ones: the list order tolerates both.
// Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"

namespace tavik::chat_list {

inline constexpr std::string_view kPinnedOrderKey = "app.chat.pinned_order";
inline constexpr std::string_view kPinOverridesKey = "app.chat.pin_overrides";

using PinOverrides = std::map<std::string, bool, std::less<>>;

// Absent or undecodable keys read as empty.
std::vector<std::string> load_pinned_order();
void store_pinned_order(const std::vector<std::string>& order);
PinOverrides load_pin_overrides();
void store_pin_overrides(const PinOverrides& overrides);

inline app_client_store::StoredSignal<std::vector<std::string>> PINNED_ORDER{load_pinned_order,
                                                                             store_pinned_order};
inline app_client_store::StoredSignal<PinOverrides> PIN_OVERRIDES{load_pin_overrides, store_pin_overrides};

// True for "self"; else the chat's override; else `pinned_by_default`.
// Reads PIN_OVERRIDES (subscribes).
bool is_chat_pinned(std::string_view chat_id, bool pinned_by_default);

// Sets PINNED_ORDER to the list (and so its key).
void save_pinned_order(std::vector<std::string> order);
// Writes the present PIN_OVERRIDES under its key.
void save_pin_overrides();

}  // namespace tavik::chat_list
