#pragma once
// The cards a chat search shows in place of the rows: one per message the
// panel's search matches (panel_lists), in list order, each with where it was
// written, who wrote it, its time label and a one-line preview. A click on
// the avatar opens the sender's card; a click on the name asks the composer
// to mention the sender (neither does anything for the user's own
// messages); a click elsewhere on the card opens the chat at the message. Main thread only: names are read
// from the stores.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_view/message_row/message_row.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::info_panel {

struct SearchCardContext {
  std::string chat_id;
  std::string chat_title;
  std::string group_id;  // the chat id when the chat has no group
  bool is_group = false;
  veltra::Signal<message_row::SenderCard> sender_card;
  // Mentions (sender account id, the name the card shows) in the composer.
  veltra::Callback<std::string, std::string> mention;
  // Opens the chat at the hit: (the chat it was written in, its server id,
  // else its local id).
  veltra::Callback<std::string, std::uint64_t> open_hit;
};

// What one card shows.
struct SearchCardText {
  std::string header;   // the chat title in a group, else "Direct Message"
  std::string sender;   // the own name (or "You"), the group sender, the DM's title
  std::string time;     // the age the row shows; the stored label for a message without a time
  std::string preview;  // the chat-list preview, with a voice note's transcript
  bool operator==(const SearchCardText&) const = default;
};
SearchCardText search_card_text(const SearchCardContext& c, const wire::ChatMessage& m);

// `chat`: the chat the message was written in, empty for the open chat.
veltra::Element search_card(const SearchCardContext& c, const wire::ChatMessage& m, std::string_view chat);

// A click on the card elsewhere than its avatar or name: the chat opens at
// the message.
void on_search_card_open(const SearchCardContext& c, const wire::ChatMessage& m, std::string_view chat);

// The handlers of the card's avatar and name.
void on_search_card_avatar(const SearchCardContext& c, const wire::ChatMessage& m);
void on_search_card_name(const SearchCardContext& c, const wire::ChatMessage& m);

}  // namespace tavik::chat_view::info_panel
