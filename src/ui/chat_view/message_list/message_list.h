#pragma once
// MessageList: one MessageRow per shown message of the open chat, placed by
// its parent inside #chat-messages-scroll. It keeps no state: every render
// collapses repeated server ids (the first of each is kept; the Home feed and
// "self" keep all), takes the rows of the result its `window` holds, marks
// the first unread incoming message and each change of day, and keys each
// row so the page keeps a row's DOM while messages arrive above or below it.
// Above the rows, while older messages exist, sits the top line whose
// sentinel the chat view watches to move the window up or ask for older
// pages; below them, while the window stops short of the newest row, the
// bottom sentinel it watches to move the window down. Also what the chat
// view places above the list and the scripts that scroll it. Main thread
// only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::message_list {

struct MessageListProps {
  std::string chat_id;
  std::string chat_title;
  std::string group_id;
  veltra::Signal<ChatMessageList> messages;
  veltra::Readable<RowWindow> window;
  veltra::Signal<std::uint64_t> older_cursor;  // 0: nothing older to fetch
  // Incoming messages with a larger local id are unread.
  veltra::Signal<std::optional<std::uint32_t>> read_mark;
  bool hide_unread_divider = false;
  bool is_home_feed = false;
  bool is_group = false;
  bool can_post = false;
  message_row::RowHandles handles;
  message_row::RowActions row_actions;  // the chat view's answers to a row's controls
  bool operator==(const MessageListProps&) const = default;
};

veltra::Element MessageList(const MessageListProps& props);

// The list as its rows count it where server ids may repeat: the first
// message of each server id and every message without one, oldest first.
std::vector<const wire::ChatMessage*> collapse_repeats(const std::vector<wire::ChatMessage>& messages);

// "s" + server id, else "n" + nonce, else "src" + source chat + ":" + source
// id, else "c" + source chat + ":" + sent_at_ts + ":" + a 64-bit hash of the
// text in hex, else "id" + local id.
std::string row_key(const wire::ChatMessage& message);

// How many days ago a time label lies: 0 for "", "now", "just now" and
// anything naming seconds, minutes or hours; 1 for "yesterday…"; n (at
// least 1) for "n … day…"; 100 for anything else (a clock time, a date).
std::int64_t day_offset_of_label(std::string_view label);

// The day offset of a message: the local calendar days between its send time
// and `today` (a local day number, days_of) when it has one, else that of its
// label. At most kMaxDayOffset.
inline constexpr std::int64_t kMaxDayOffset = 1'000'000;
std::int64_t message_day_offset(const wire::ChatMessage& message, std::int64_t today);

// The local calendar day of an instant, as days since 1970-01-01; none when
// the system cannot place it.
std::optional<std::int64_t> local_day_of(std::int64_t unix_seconds);

// "Today", "Yesterday", else the local date `offset` days before `today` as
// "5 Mar 2025" (English month names whatever the locale).
std::string day_label(std::int64_t offset, std::int64_t today);

// Above the rows: the bar that says how many messages from others arrived
// after the last one the user had seen (new_messages_banner), and the box
// that repeats why the service refused the chat's history (access_notice).
// Both are derived on every render from the signals they read, so the view
// that places them re-renders as those change.
//
// What the banner reads: the open list, the last-seen mark and the record
// that held it as the chat opened, and whether the user closed the banner
// (its close sets `dismissed`). `home_or_self`: the Home feed or the own
// notes, which never show it.
struct NewMessagesBannerProps {
  veltra::Signal<ChatMessageList> messages;
  veltra::Signal<std::optional<std::uint32_t>> mark;
  veltra::Signal<std::optional<wire::ChatMessage>> boundary;
  veltra::Signal<bool> dismissed;
  bool home_or_self = false;
};

// The banner, or nothing (none new, dismissed, "home" or "self").
veltra::Element new_messages_banner(const NewMessagesBannerProps& props);

// The refusal recorded for the chat, or nothing.
veltra::Element access_notice(std::string_view chat_id);

// The list's page scripts for scrolling (page/*.js, embedded), all
// fire-and-forget but the two watches: one whose element is missing does
// nothing. The Home scroll reader is home_scroll's.
//
// Pins the message list to its bottom after two frames, unless the reader
// is 80 px or more up in a chat already pinned once.
void run_bottom_pin();

// The Home view's pin: the stored return offset, consumed (removed before
// the scroll); without one, the bottom.
void run_home_bottom_pin();

// Scrolls the row of message `target` (local or server id) into view and
// tints it, looking for it again every 50 ms up to 20 times.
void run_scroll_to_target(std::uint64_t target);

// Starts the watch on the list's top: the script sends "older" when the
// reader brings the top line into view after the first pin, and keeps the
// reader's place until answered with list_top_answer; list_top_stop ends it.
// Not fire-and-forget (nor is the place watch below): its owner reads the channel.
std::shared_ptr<veltra::ScriptEvaluator> start_list_top_watch();
// `grown`: more rows are rendered, so the script keeps the place until they
// are in the page. `more`: nothing new was shown but older messages remain,
// so the script asks again while the top is still in view.
nlohmann::json list_top_answer(bool grown, bool more);
nlohmann::json list_top_stop();

// Starts the watch on the reader's place: the script sends "away" when the
// reader leaves the list's newest row and "newest" when they come back, once
// per change, and while away "row:" and the local id of the row at the top of
// their view as it changes; list_top_stop ends it too. Its owner reads the
// channel.
std::shared_ptr<veltra::ScriptEvaluator> start_reader_place_watch();

}  // namespace tavik::chat_view::message_list
