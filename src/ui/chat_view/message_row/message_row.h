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
// draws again when one of them changes. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_view/chat_messages/chat_messages_signal.h"
#include "src/ui/chat_view/message_row/row_handles.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::message_row {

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

}  // namespace tavik::chat_view::message_row
