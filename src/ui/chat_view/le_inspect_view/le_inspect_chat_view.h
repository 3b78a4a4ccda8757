#pragma once
// LeInspectChatView: one chat of the inspected account, read-only, in place
// of the chat view while an inspection is active. What stands here so far:
// the top bar with the chat's title and back; the inspected messages come
// with the inspection views.

#include <optional>
#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::le_inspect_view {

struct LeInspectChatViewProps {
  std::string chat_id;
  std::string title;
  std::optional<std::string> group_id;  // none outside a group
  veltra::Callback<> on_back;
  bool operator==(const LeInspectChatViewProps&) const = default;
};

veltra::Element LeInspectChatView(const LeInspectChatViewProps& props);

}  // namespace tavik::chat_view::le_inspect_view
