#pragma once
// The Home feed screen (the Home and Notifications tabs): the chat view of
// the Home chat ("home"), whose messages are the feed's lines, newest at the
// bottom. Lines are rebuilt from local state on every render and handed to
// the view, which shows a new list in place of the old. Rendering writes
// nothing: the friend-request contact sources are recorded in an effect.
// Main thread only.

#include <string>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "veltra/task.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::home_feed {

struct HomeFeedProps {
  // Writes the Chat screen of a line's chat-list entry, scrolled to the
  // message (a server id) when one is given; the feed has already marked the
  // chat as opened from Home and saved its scroll offset.
  veltra::Callback<chat_list::ChatListEntry, std::optional<std::uint64_t>> open_listed_chat;
  // The gear: shows Home Settings. While empty the feed sets
  // HOME_SETTINGS_OPEN itself.
  veltra::Callback<> open_home_settings;
  // A chat by its id (with its title, or ""), and an account's contact
  // card, asked for by the view.
  veltra::Callback<std::string, std::string> open_chat;
  // A message forwarded to the user's own notes from a Home line.
  veltra::Callback<std::string> send_self_note;
  veltra::Callback<std::string, std::string> open_contact;  // (account id, name or "")
  bool operator==(const HomeFeedProps&) const = default;
};

veltra::Element HomeFeed(const HomeFeedProps& props);

// A line's click: finds the entry (nothing happens without one), sets
// CHAT_OPENED_FROM_HOME, starts the task that saves the feed's scroll offset
// and calls `open` with the entry.
void open_listed_chat_alt_handler(
    const std::string& entry_id, std::optional<std::int64_t> message_number,
    const veltra::Callback<chat_list::ChatListEntry, std::optional<std::uint64_t>>& open);

// Reads the scrollTop of #chat-messages-scroll through the page channel and
// stores it as the Home scroll return; an empty or non-numeric answer stores
// nothing.
veltra::Task<void> save_feed_scroll_offset();

}  // namespace tavik::home_feed
