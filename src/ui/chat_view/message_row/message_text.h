#pragma once
// MessageText: the text of a message row's body. A shared location shows as
// a map card; other text as runs of plain text, "@" mentions, phone numbers
// and links, each link drawn by its kind (link_embed). Draws nothing for a
// blank text and for a body that is one voice, file or pending or failed
// media marker (the row's media slots draw those). File markers elsewhere in
// the text are taken out. A deleted message's text is grey and italic. The
// text is drawn bounded (bounded_text.h): at most a few combining marks on a
// character, and past the service's limit a piece at a time, each "Show
// more" drawing the next.
//
// A mention's tap writes the direct chat with that account into the chat
// view's open-chat signal; a name that names no account opens nothing and
// is logged. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::message_row {

struct MessageTextProps {
  std::uint32_t message_id = 0;  // the message's local id
  std::string text;              // the body as the row shows it
  veltra::Signal<std::optional<std::string>> open_chat;
  bool operator==(const MessageTextProps&) const = default;
};

veltra::Element MessageText(const MessageTextProps& props);

// What a tap on a mention that names no known account says.
inline constexpr std::string_view kUnknownMentionText = "Couldn't find that account on Tavik.";

// The direct chat a mention opens: the name as an account key when it is
// one, else the account of the cached profile with that user name; none when
// neither resolves or no direct chat id can be made. A tap on a mention of a
// user name no cached profile knows yet asks the service for that name before
// it is refused.
std::optional<std::string> mention_chat_id(std::string_view name);

}  // namespace tavik::chat_view::message_row
