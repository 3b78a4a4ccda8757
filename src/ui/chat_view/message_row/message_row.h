#pragma once
// MessageRow: one message of the open chat. Above it the unread divider and
// the day divider when the list asks for them; then one of three shapes:
//
// - a collapsed row for a censored message (a tap raises the censored
//   message notice) or for an incoming message of an account blocked either
//   way (a tap reveals it for good: the revealed set outlives sign-out);
// - the system pill, for a Home entry built from a stored audit event;
// - the full row: the sender's picture, a header line (name, @ handle, age,
//   the waiting, refused or delivery label, a restored message's jump) and
//   the body blocks (body_blocks.h: reply, forward, voice note, attachments,
//   uploads, the call line or the text, gifted card, GIF, sticker).
//
// The row keeps no state: it reads the censorship map, the revealed set, the
// block sets, the outbox, the peers' read marks and the names it shows, and
// draws again when one of them changes.
//
// Also what the rows share with the rest of the chat view: the signals and
// answers the view hands every row (RowHandles, RowActions), the coarse
// clock that keeps their ages current, and what the message menu and the
// view's answers ask of a message as a row shows it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/brainrot_catalog/catalog.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "veltra/task.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::message_row {

// A row's age ("25 seconds ago", "3 mins ago", "2 hours ago") is kept
// current while the chat stays open by a coarse clock: an age under an hour
// is drawn again each minute, an older one each hour.
inline constexpr std::int64_t kAgeMinuteMs = 60'000;
inline constexpr std::int64_t kAgeHourMs = 3'600'000;

// The view's coarse clock: each holds the moment of its last tick (Unix ms).
struct AgeClocks {
  veltra::Signal<std::int64_t> minute;
  veltra::Signal<std::int64_t> hour;
  bool operator==(const AgeClocks&) const = default;
};

// Runs the clock for as long as the task lives: the minute clock ticks each
// minute, the hour clock with the first minute tick an hour or more after
// its last.
veltra::Task<void> run_age_clocks(AgeClocks clocks);

// The signals the message list hands, unchanged, to every row: what a
// row's gestures and links write. The chat view owns them (one set per open
// chat).
inline constexpr std::uint32_t kNoSelectedMessage = 4'294'967'295u;

// A press that may become a long press: when it began and on which message.
struct PendingPress {
  std::int64_t started_ms = 0;  // Unix ms
  std::uint32_t message_id = 0;
  bool operator==(const PendingPress&) const = default;
};

// Where a jump from a row leads: a chat, and the message to bring into view.
struct JumpTarget {
  std::string chat_id;
  std::string chat_title;
  std::optional<std::int64_t> message_number;
  bool operator==(const JumpTarget&) const = default;
};

// The sender card a row's avatar opens, and whose card it is (the own id
// for an outgoing message; empty when the row names no account).
struct SenderCard {
  std::string display_name;
  std::string chat_id;
  bool open = false;
  std::string account_id;
  bool operator==(const SenderCard&) const = default;
};

struct RowHandles {
  veltra::Signal<std::uint32_t> selected_message;  // a local id; kNoSelectedMessage: none
  // The local id whose long-press menu is open; negative: no menu.
  veltra::Signal<std::int32_t> menu_target;
  veltra::Signal<std::optional<PendingPress>> pending_press;
  veltra::Signal<std::optional<JumpTarget>> jump_target;
  veltra::Signal<std::string> composer_text;
  veltra::Signal<bool> composer_focus;
  veltra::Signal<SenderCard> sender_card;
  veltra::Signal<std::optional<brainrot_catalog::BrainrotCatalogEntry>> shown_card;
  // The two bottom sheets a card click closes.
  veltra::Signal<bool> attach_menu_open;
  veltra::Signal<bool> brainrot_popup_open;
  // A chat to open (a mention's direct chat); none: nothing asked.
  veltra::Signal<std::optional<std::string>> open_chat;
  // The other party of a direct chat, as its incoming rows name it.
  veltra::Signal<std::string> peer_name;
  // Now, in ms: a row's age reads it too, so a change draws the age again.
  veltra::Signal<std::int64_t> clock_ms;
  // The coarse clock that keeps the ages current.
  AgeClocks age_clocks;
  bool operator==(const RowHandles&) const = default;
};

// What the chat view does for a row's controls; unset ones do nothing.
struct RowActions {
  veltra::Callback<std::uint32_t, std::string> toggle_reaction;  // (local id, emoji)
  veltra::Callback<std::uint32_t> add_reaction;                  // the add-reaction button's message
  veltra::Callback<std::string> mention;                         // a group sender's account id
  // An own message that did not go: sent again, or removed (unset: its row
  // offers neither).
  veltra::Callback<std::uint32_t> retry_send;
  veltra::Callback<std::uint32_t> remove_unsent;
  bool operator==(const RowActions&) const = default;
};

struct MessageRowProps {
  wire::ChatMessage message;
  std::string day_label;
  std::string chat_id;  // may be "home" (the Home feed) or "self" (the own notes)
  std::string chat_title;
  std::string group_id;  // a group chat's id, else empty
  veltra::Signal<ChatMessageList> messages;
  RowHandles handles;
  bool show_day_divider = false;
  bool show_unread_divider = false;
  bool is_group = false;
  bool can_post = false;
  bool is_home_feed = false;
  bool is_self_chat = false;
  RowActions actions;
  bool operator==(const MessageRowProps& other) const;
};

veltra::Element MessageRow(const MessageRowProps& props);

// Every field of the two records is equal.
bool same_message(const wire::ChatMessage& a, const wire::ChatMessage& b);

// The name a group row shows over an incoming message: the sender's name in
// the group, else the message's own sender name, else the account's display
// name; "\u2014" when none is known.
std::string group_sender_name(const wire::ChatMessage& m, std::string_view group_id);

// Who wrote a Home line's message, where the line tells it apart from its
// header: the chat-list title of the line's direct chat, else the display
// name of its sender (unless blank or an account id). None otherwise.
std::optional<std::string> home_line_writer(const wire::ChatMessage& message);

// What a tap on a group sender's name leaves in the composer: its
// `current` text then "@{label} ".
std::string mention_text(std::string_view current, std::string_view label);

}  // namespace tavik::chat_view::message_row

namespace tavik::chat_view {

// A message that names a source chat (a Home line): that chat, except that
// a line with a server id from a group lives in the group's channel whose
// cached list holds it (none when no list does). Any other message: the
// view's `chat_key`.
std::optional<std::string> message_chat(std::string_view chat_key, const wire::ChatMessage& message);

}  // namespace tavik::chat_view
