#pragma once
// "Report Message" in the long-press menu: it reports one message and its
// author through the refusal and submission the view's header also reports
// its peer with (message_menu.h). Each refusal is told once, and nothing is
// sent then; the submission shows its own outcome. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/message_menu/message_menu_actions.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

inline constexpr std::string_view kReportConversationUnknownText =
    "We couldn\u2019t identify this message\u2019s conversation yet. Reopen the chat and try again.";
inline constexpr std::string_view kReportMessageUnknownText =
    "We couldn\u2019t identify this message yet. Try again in a moment.";

// The server channel a reported message lives in: in the Home chat the
// message's own chat, elsewhere the view's chat key; a direct chat whose room
// is not known yet has none.
std::optional<std::string> report_channel_of(std::string_view chat_id, std::string_view chat_key,
                                             const wire::ChatMessage& message);

// The menu entry, while the menu's gesture is armed. A gift is refused with
// a toast; a menu that moved on to another message is left alone.
void on_report_message_tap(const MessageMenuContext& c);

}  // namespace tavik::chat_view
