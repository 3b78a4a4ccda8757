#pragma once
// What a full message row does with a press: a press held for 500 ms opens
// the chat view's message menu on the message; lifting, leaving the row or a
// cancelled pointer ends the press first. A click on the row closes an open
// menu (the message stays selected), else clears the selection. Each
// handler writes the row handles only. Main thread only.

#include <cstdint>
#include <string_view>

#include "src/ui/chat_view/message_row/message_row.h"

namespace tavik::chat_view::message_row {

inline constexpr std::int64_t kLongPressMs = 500;

struct PressedMessage {
  std::string_view chat_id;  // the row's chat, as the row got it
  std::uint32_t local_id = 0;
  std::int64_t server_id = 0;  // 0 or less: none yet
  bool deleted = false;
  bool can_post = false;
};

// Nothing on a deleted message or where the user may not post. Otherwise
// notes the message's key, records the press and starts its 500 ms wait: when
// the same press is still held then, the gesture flag is lowered, the message
// selected, the menu opened on it and the press forgotten.
void row_pointer_down(const RowHandles& h, const PressedMessage& pressed);

// Lifting, leaving or cancelling: no press is pending any more.
void row_pointer_release(const RowHandles& h);

// The row's own click (controls inside the row stop theirs).
void row_click(const RowHandles& h);

}  // namespace tavik::chat_view::message_row
