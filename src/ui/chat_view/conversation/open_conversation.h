#pragma once
// What the open conversation does for as long as a view shows it: it stores
// its list as it changes, loads its pages (the latest on open and after each
// refresh, the one around the message the view was opened on), resolves a
// direct message's room, subscribes the chat and loads its pins and own
// reactions, merges what the realtime channel delivered, logs gifts, and
// keeps the chat's last-seen and read marks. The view calls it once, in its
// fixed place among its own effects; every task started here belongs to the
// view and is cancelled with it. Nothing is loaded, stored or subscribed for
// "home"; "self" stands for the own notes chat. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/conversation/history_pages.h"

namespace tavik::conversation {

// A message id below this is a local id, never loaded from the server.
inline constexpr std::uint64_t kFirstServerMessageId = std::uint64_t{1} << 32;

// What the view lends its conversation's effects: the rows it renders and
// its guard on the page around a message, the message it was opened on, and
// a listener told each effect's name as it runs (empty: none). And who is
// told what became of an older-page request (ask_older_page): taken, with
// the rows shown and the cursor then; or waiting with nothing to show (no
// rows above the window, no cursor yet). Empty: nobody.
struct OpenView {
  HistoryWindow window;
  std::optional<std::uint64_t> focus_message_id;
  std::function<void(std::string_view)> trace;
  std::function<void(const chat_view::RowWindow& shown, std::uint64_t cursor)> older_taken;
  std::function<void()> older_waits;
};

// Registers the conversation's effects for the calling view, whose handle
// `c` was made with use_conversation.
void use_open_conversation(const Conversation& c, const OpenView& view);

// A direct message whose room is not known yet ("app-id-dm:"): nothing is
// loaded for it until its room is.
bool is_unresolved_dm_chat(std::string_view chat_key);

}  // namespace tavik::conversation
