#pragma once
// The open chat's history pages: the latest page (when the chat opens and
// after each refresh), the page ending at a message the screen must show,
// and older pages as the user scrolls up. Each merges into the open
// conversation only while it still shows the chat it was started for. None
// shows an error. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "veltra/task.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/signal.h"

namespace tavik::conversation {

inline constexpr std::uint32_t kLatestPageLimit = 100;
inline constexpr std::uint32_t kAroundPageLimit = 100;
inline constexpr std::uint32_t kOlderPageLimit = 50;

// Fetches the 100 rows up to and including `message_id` and appends the new
// ones to `c.messages` (nothing stored), then moves the window's
// `render_window` onto the rows around the message. A failure clears its
// `last_target_request`.
veltra::Task<void> load_history_around(Conversation c, HistoryWindow window, std::string chat,
                                       std::int64_t message_id);

// Fetches the 50 rows older than `cursor`, appends the new ones, stores the
// list, moves `render_window` up by what it appended and moves
// `history_cursor`. Clears `loading_older` on every outcome.
veltra::Task<void> load_older_history(Conversation c, veltra::Signal<chat_view::RowWindow> render_window,
                                      std::string chat, std::int64_t cursor);

}  // namespace tavik::conversation
