#pragma once
// The header that stands in for the chat list's top bar while a row's menu
// is open, and the dialog a refused pin opens. Main thread only.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_list {

struct RowActionState {
  veltra::Signal<std::optional<std::string>> menu_target;
  veltra::Signal<bool> pin_limit_open;
  veltra::Signal<std::set<std::string>> archived_chats;
};

// Empty when the target has no row. `entries` are in build order.
veltra::Element row_action_header(const RowActionState& state, const std::vector<ChatListEntry>& entries,
                                  const std::set<std::string>& archived);

// Empty while the flag is off.
veltra::Element pin_limit_dialog(const veltra::Signal<bool>& open);

}  // namespace tavik::chat_list
