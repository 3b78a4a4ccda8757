#pragma once
// The chat list's pins and archive: PINNED_ORDER ("app.chat.pinned_order"),
// PIN_OVERRIDES ("app.chat.pin_overrides", true = pinned) and the archived
// chats ("app.chat.archived", no signal: screens keep their own copy). Each
// is written whole; absent or undecodable reads as empty. An archived chat is
// never pinned after save_archived_chats. Main thread only.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_list {

inline constexpr std::string_view kPinnedOrderKey = "app.chat.pinned_order";
inline constexpr std::string_view kPinOverridesKey = "app.chat.pin_overrides";

using PinOverrides = std::map<std::string, bool, std::less<>>;
using ArchivedChats = std::set<std::string, std::less<>>;

std::vector<std::string> load_pinned_order();
PinOverrides load_pin_overrides();

inline veltra::GlobalSignal<std::vector<std::string>> PINNED_ORDER{load_pinned_order};
inline veltra::GlobalSignal<PinOverrides> PIN_OVERRIDES{load_pin_overrides};

// "self" is always pinned; else the chat's override, else `pinned_by_default`.
// Subscribes to PIN_OVERRIDES.
bool is_chat_pinned(std::string_view chat_id, bool pinned_by_default);

// Write the list, or the current PIN_OVERRIDES, under their keys; the
// callers have set the signals.
void save_pinned_order(const std::vector<std::string>& order);
void save_pin_overrides();

ArchivedChats reload_archived_chats();

// Stores the set, then unpins every archived chat but "self" whose override
// is true: its override becomes false, it leaves PINNED_ORDER, both are
// saved and the server is told "not pinned" in the background (its answer
// unused). Schedules no user-state push: the callers that change the user's
// state do.
void save_archived_chats(const ArchivedChats& archived);

}  // namespace tavik::chat_list
