#pragma once
// The open chat's window of rows and where its reader is. While the reader
// is at the newest row the window follows the newest rows, the oldest
// leaving the top however many messages arrive; a reader who scrolled away
// keeps the rows they see while the chat grows: arrivals join the window
// below them, its oldest rows leave only past its cap and never the ones
// just above the reader's, and what cannot join waits below the bottom line
// until the reader comes down (chat_messages.h, window_kept_for_reader). The
// page's place watch (message_list.h) says where the reader is. Main thread
// only.

#include "src/ui/chat_view/mod/chat_view_state.h"

namespace tavik::chat_view {

// Starts the place watch with the view and stops it when the view goes.
void use_reader_place(const ChatViewState& s);

}  // namespace tavik::chat_view
