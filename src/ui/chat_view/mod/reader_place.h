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

#include <cstdint>
#include <optional>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// The window the list draws, worked out as the list renders, so a batch of
// arrivals is drawn once, already in the window it is kept in. Each look
// takes the list and the window as last written (`render_window`).
struct ReaderWindow {
  // From the place watch: whether the reader left the newest row, and the
  // local id of the row at the top of their view.
  bool away = false;
  std::optional<std::uint32_t> reader_row;

  // The window to draw. A window of the newest rows (no `last`) counts its
  // rows back from the list's newest row at the last look: written since
  // (an older step, a target), it was meant for the list as it was then.
  // Not written since, it is the one worked out at the last look, whose
  // write may not have landed yet.
  RowWindow look(const std::vector<wire::ChatMessage>& list, const RowWindow& written);

 private:
  std::optional<std::uint32_t> newest_;  // the list's newest row at the last look
  std::optional<RowWindow> written_;     // the written window at the last look
  RowWindow shown_;                      // what the last look drew
};

// Starts the place watch with the view and stops it when the view goes.
// The window to draw, which the view writes back into `render_window`
// after each render that changed it.
veltra::Memo<RowWindow> use_reader_place(const ChatViewState& s);

}  // namespace tavik::chat_view
