#pragma once
// Moving a channel within its category of the channel view, and giving the
// group's cached channels the positions of a shown order. Names match
// trimmed and ignoring ASCII case. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "veltra/vdom/signal.h"

namespace tavik::channel_service {

// The category's shown list after moving the channel `delta` places; none
// when nothing moves (a zero move, the lobby, past an end or the lobby, a
// name not shown).
std::optional<std::vector<std::string>> moved_channel_order(std::string_view group_id,
                                                            const std::vector<std::string>& listed,
                                                            std::string_view channel, std::int32_t delta);

// Moves the channel `delta` places within the shown list of the category;
// the lobby never moves and nothing crosses it. An effective move stores the
// shown list as the category's list, saves the layout and applies positions.
void move_channel_in_layout(veltra::Signal<chat_list::TextListMap> layout, std::string_view group_id,
                            std::string_view category, std::string_view channel, std::int32_t delta);

// Each cached channel named in `order` gets its index among the names that
// have a cached record; one move request per changed position. Nothing for a
// group without cache entry.
void apply_channel_positions(std::string_view group_id, const std::vector<std::string>& order);

}  // namespace tavik::channel_service
