#pragma once
// The Home feed screen (the Home and Notifications tabs): the chat view of
// the Home chat ("home"), whose messages are the feed's lines, newest at the
// bottom. Lines are rebuilt from local state on every render and handed to
// the view, which shows a new list in place of the old. Rendering writes
// nothing: the friend-request contact sources are recorded in an effect.
// Main thread only.

#include <functional>
#include <string>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "veltra/task.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::home_feed {

struct HomeFeedProps {
  // The handlers of the Home chat's view, filled by the shell as for every
  // other chat. A line's jump is the view's on_open_listed_chat; while the
  // gear's handler is empty the feed sets HOME_SETTINGS_OPEN itself.
  chat_view::ChatViewCallbacks callbacks;
  bool operator==(const HomeFeedProps&) const = default;
};

veltra::Element HomeFeed(const HomeFeedProps& props);

// A line's click: finds the entry (nothing happens without one), then, once
// the feed's scroll offset is saved (leave_home_then), sets
// CHAT_OPENED_FROM_HOME and calls `open` with the entry.
void open_listed_chat_alt_handler(
    const std::string& entry_id, std::optional<std::int64_t> message_number,
    const veltra::Callback<chat_list::ChatListEntry, std::optional<std::uint64_t>>& open);

// Reads the scrollTop of #chat-messages-scroll through the page channel and
// stores it as the Home scroll return; an empty or non-numeric answer stores
// nothing.
veltra::Task<void> save_feed_scroll_offset();

// Leaving Home: saves the feed's scroll offset, then calls `go`. The offset
// is read before the next screen replaces the list it is read from, so a
// return to Home lands where the user left it.
void leave_home_then(std::function<void()> go);

}  // namespace tavik::home_feed
