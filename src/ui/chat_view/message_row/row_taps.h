#pragma once
// The taps of a full message row besides the press: the sender's picture
// (the group card of a Home line's group, else the sender card), the
// sender's name in a group (a mention in the composer) and a Home line's jump
// icon (its chat, brought into view on the message). Each writes the row
// handles or the shell's card request. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::message_row {

struct AvatarTap {
  wire::ChatMessage message;
  std::string chat_id;  // the row's chat as the row got it
  std::string group_id;
  std::string header_name;  // the name the row's header shows
  bool is_group = false;
  bool is_home_feed = false;
};

// A Home line's incoming message from a group in the chat list: the group
// card. Otherwise the sender card: the own name for an outgoing message; in a
// group the member name unless blank or an account id; on a Home line the
// name home_line_writer gives; else the message's sender name when not blank,
// else the header's name; with the sender's
// account id (the own id for an outgoing message).
void avatar_tap(const RowHandles& h, const AvatarTap& tap);

// The sender's name in a group: nothing unless incoming from another
// account. With a label, the composer gets "@{label} " appended and is asked
// for focus. The label lookup is the chat view's (`label_of`, by account id).
struct MentionTap {
  std::string sender_id;
  bool is_group = false;
  bool incoming = false;
};

// Where a Home line's jump icon leads: the source chat, its title (the chat
// list's name, else the user's group's name, else the id) and the source
// message number when there is one. None without a source chat. `listed` is
// the source chat's row of the chat list (none: not listed), looked up once
// by the caller.
std::optional<JumpTarget> home_line_jump(const wire::ChatMessage& message,
                                         const std::optional<chat_list::ChatListEntry>& listed);

}  // namespace tavik::chat_view::message_row
