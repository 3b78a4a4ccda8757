#pragma once
// What the open chat does over its life, beside rendering: the effects that
// start with the view, in their fixed order, the loops it keeps and what it
// releases when it goes. Every task started here belongs to the view and is
// cancelled with it. "home" is the Home feed: nothing is loaded, stored or
// subscribed for it. "self" is the own notes chat, skipped while unknown or
// held. Main thread only.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/task.h"
#include "veltra/vdom/global_state.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

inline constexpr std::int64_t kMenuClockIntervalMs = 500;
inline constexpr std::int64_t kMenuClockRecentMs = 120'000;

// The group's record read again from the service, for a member of the
// group: a record of the group is applied to the stored groups with its
// epoch; another group's record, a 403 or a 404 raise the group's epoch.
// Other failures change nothing.
veltra::Task<void> refresh_group_record(std::string group_id);

// Sender names met and profile keys asked for in this run, by every open
// chat, so each profile is fetched at most once. Per account.
inline veltra::GlobalState<std::set<std::string, std::less<>>> SEEN_SENDER_NAMES;
inline veltra::GlobalState<std::set<std::string, std::less<>>> REQUESTED_PROFILE_KEYS;

// Before the state: the composer's autosize, the group's channel access,
// the open-group mark with its release, and the open time.
void use_creation_effects(const ChatViewProps& props);

// After the state: everything else, in the lifecycle's order.
void use_chat_view_effects(const ChatViewProps& props, const ChatViewState& state);

// The chat an effect loads, stores and subscribes: none for "home" and the
// empty key; "self" as the own notes chat, none while signed out, held or
// showing the System view.
std::optional<std::string> effect_chat(std::string_view chat_key);

// A name as a profile lookup key: lower-cased, spaces as "_".
std::string profile_lookup_key(std::string_view name);

// The other account of a direct-message chat id ("app-dm:" or "app-id-dm:"
// with the own id on one side); none otherwise.
std::optional<std::string> dm_peer_id(std::string_view chat_key);

// Whether the menu clock ticks now: walking from the newest message, the
// menu's message is met before the first one known to be older than two
// minutes, and is not itself older. A time of 0 is unknown, not old.
bool menu_clock_due(const std::vector<wire::ChatMessage>& messages, std::int32_t menu_target,
                    std::int64_t now_ms);

}  // namespace tavik::chat_view
