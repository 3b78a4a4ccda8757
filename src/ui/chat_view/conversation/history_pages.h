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

namespace detail {
inline std::optional<std::string> no_history_request() { return std::nullopt; }
}  // namespace detail

// The chat key whose latest page was asked for last, while it is in flight.
// Each view keeps its own guard against a second request; this one is for
// whoever looks on. The latest-page task releases it however it ends (an
// answer, a failure, or the view closing and cancelling it).
inline veltra::GlobalState<std::optional<std::string>> LAST_HISTORY_REQUEST{detail::no_history_request};

// What the view that shows the conversation keeps of it beside its list:
// the rows it renders, and the target of its last page-ending-at-a-message
// request, (chat key, message id).
struct HistoryWindow {
  veltra::Signal<chat_view::RowWindow> render_window;
  veltra::Signal<std::optional<std::pair<std::string, std::int64_t>>> last_target_request;
};

// Fetches the newest 100 rows of `chat` (the resolved chat key) and merges
// them into `c.messages` (keeping unsent and young records), stores the
// list, raises the chat's last-delivered mark and reports read up to the
// newest row by someone else. The first answer also sets `history_cursor`,
// `first_page_loaded` and the seen map.
veltra::Task<void> load_chat_history_page(Conversation c, std::string chat);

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
