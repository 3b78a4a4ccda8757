#pragma once
// What the message menu's Save and Delete entries start once their checks
// passed: saving or unsaving a message, deleting one for everybody. The
// tasks run detached: they outlive the view, and touch its list only while
// it lives (else the chat's stored list). Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "veltra/task.h"

namespace tavik::chat_view {

inline constexpr std::string_view kDeletedText = history_sync::kDeletedMessageText;
inline constexpr std::string_view kPermanentMessageText =
    "This message can't be deleted \u2014 1-on-1 DMs, self-notes, and system messages are permanent.";

// POST /v1/me/saved, then the saved list is fetched again (a failed reload
// keeps it). Nothing is sent signed out; no refusal is shown.
veltra::Task<void> save_message_task(std::string channel_key, std::int64_t message_id);
// DELETE /v1/me/saved/{id}, then the same reload.
veltra::Task<void> unsave_message_task(std::int64_t message_id);

// The open view's message with this local key (none: nothing happens) reads
// "This message has been deleted" with no reactions and no reply; the list
// is stored unless the chat is "home" or "self". A message with a server id
// outside those two is then deleted for everybody in a detached task; when
// the service refuses it (403), the saved copy comes back and the user is
// told. The menu closes.
void delete_message_locally(const MessageMenuState& menu, const conversation::Conversation& open,
                            std::string chat_id, std::uint32_t local_key);

}  // namespace tavik::chat_view
