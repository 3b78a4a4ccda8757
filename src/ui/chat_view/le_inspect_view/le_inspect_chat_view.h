#pragma once
// LeInspectChatView: one conversation of the inspected account, read-only,
// in place of the chat view while an inspection is active. Its messages come
// from le_inspect_loaders.h and show as the inspected account saw them; the
// composer is a disabled input. "Loading…" wins over an error, which shows
// verbatim in red. The list never shows its older-history line nor the
// unread divider: every message is inside its window and nothing marks a
// read position. Opening another conversation loads it again; another
// group loads its roster again.

#include <optional>
#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::le_inspect_view {

inline constexpr const char* kReadOnlyPlaceholder = "Read-only \u2014 Law Enforcement inspection mode";

struct LeInspectChatViewProps {
  std::string chat_id;
  std::string title;
  std::optional<std::string> group_id;  // none outside a group
  veltra::Callback<> on_back;
  bool operator==(const LeInspectChatViewProps&) const = default;
};

veltra::Element LeInspectChatView(const LeInspectChatViewProps& props);

}  // namespace tavik::chat_view::le_inspect_view
