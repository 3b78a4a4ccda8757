#pragma once
// The chat view's signals that the message list hands, unchanged, to every
// message row: what a row's gestures and links write; and the chat view's
// answers to a row's controls. The chat view owns
// them (one set per open chat). Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/brainrot_catalog/catalog.h"
#include "src/ui/chat_view/message_row/age_label.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::message_row {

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
  // The coarse clock that keeps the ages current (age_label.h).
  AgeClocks age_clocks;
  bool operator==(const RowHandles&) const = default;
};

// What the chat view does for a row's controls; unset ones do nothing.
struct RowActions {
  veltra::Callback<std::uint32_t, std::string> toggle_reaction;  // (local id, emoji)
  veltra::Callback<std::uint32_t> add_reaction;                  // the add-reaction button's message
  veltra::Callback<std::string> mention;                         // a group sender's account id
  bool operator==(const RowActions&) const = default;
};

}  // namespace tavik::chat_view::message_row
