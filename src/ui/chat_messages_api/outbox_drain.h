#pragma once
// One pass over the outbox, oldest entry first: text entries are sent again,
// pending media and voice entries are uploaded first and then sent, pending
// pictures are uploaded and handed to their owner. A pass ends early at a
// failure that later entries would meet as well (no connection, the session
// refused); a busy or failing service holds back that chat's later entries
// while its entry waits for its next try (outbox_retry.h), and a refusal of
// one entry goes on to the next. Held entries wait for their user.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/local_store/proto/outbox.pb.h"
#include "veltra/task.h"

namespace tavik::api {

// While another pass runs, starts none: that pass takes another round over
// the entries it has not taken yet (so an entry queued meanwhile goes in
// it), and this call ends when it ends.
veltra::Task<void> drain_outbox();

// Sends one entry as it is stored ("self-notes-room" goes to the own notes
// chat). A refusal for good (final_refusal_text) marks the chat's stored
// message failed with its text, as the composer does, and has the chat's
// open view mark its row (SendPathServices::mark_send_refused); the send
// already took the entry out of the outbox.
veltra::Task<SendChatResult> send_outbox_item(store::OutboxEntry entry);

// Whether the pass stops after an item with this outcome (no connection, the
// session refused).
bool ends_drain_pass(const SendChatResult& outcome);
// Whether the item's chat waits after this outcome (a busy or failing
// service: outbox_retry.h) while the other chats' entries go on.
bool holds_its_chat(const SendChatResult& outcome);

enum class PendingKind { Media, Voice };

// Uploads the staged bytes of a pending media or voice entry and sends the
// final message. None when the item was left for later without a send
// (nothing staged to read yet, no uploader, a retryable upload failure).
veltra::Task<std::optional<SendChatResult>> send_pending_media(store::OutboxEntry entry, PendingKind kind);

// Targets of a pending picture: the own avatar, or a group's photo
// ("group-photo:" + group id).
inline constexpr std::string_view kOwnAvatarTarget = "avatar-self";
inline constexpr std::string_view kGroupPhotoTargetPrefix = "group-photo:";

// Uploads a pending picture and hands its address to its owner instead of
// sending it. None when the item was left for later (or has another target).
veltra::Task<std::optional<SendChatResult>> send_pending_photo(store::OutboxEntry entry);

// The permanent failure of a pending media entry: the entry and its staged
// bytes go, the local message shows the failed marker and a toast says why.
void fail_outbox_media(const store::OutboxEntry& entry, std::string_view reason);

}  // namespace tavik::api
