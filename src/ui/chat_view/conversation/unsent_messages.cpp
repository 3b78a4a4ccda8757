// Sending again, or removing, an own message that did not go.

#include <optional>
#include <string>

#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_media.h"
#include "src/ui/chat_messages_api/outbox_retry.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/conversation/send_settle.h"
#include "src/ui/state/identity/session_tasks.h"

namespace tavik::conversation {

namespace {

// The open list's own message with this local id that has not gone.
std::optional<wire::ChatMessage> unsent(const Conversation& c, std::uint32_t local_id) {
  std::optional<wire::ChatMessage> m = open_message(c, local_id);
  if (!m || !m->is_outgoing() || m->has_server_message_id() || m->client_nonce().empty()) return std::nullopt;
  return m;
}

}  // namespace

void retry_unsent(const Conversation& c, std::uint32_t local_id) {
  std::optional<wire::ChatMessage> m = unsent(c, local_id);
  if (!m) return;
  const std::string chat = c.chat_key.peek();
  std::optional<std::int64_t> reply_to;
  if (const std::optional<store::OutboxEntry> entry = api::outbox_entry(m->client_nonce())) {
    if (entry->has_reply_to()) reply_to = entry->reply_to();
    api::outbox_release(m->client_nonce());
  }
  // Back to the optimistic record a typed message starts as.
  m->clear_send_failure();
  m->set_is_delivered(true);
  replace_message(c, chat, *m);
  start_send_task({.reply_to = reply_to,
                   .body = m->text(),
                   .nonce = m->client_nonce(),
                   .chat_id = chat,
                   .local_id = local_id,
                   .conversation = c,
                   .on_mention_blocked = {}});
}

void remove_unsent(const Conversation& c, std::uint32_t local_id) {
  const std::optional<wire::ChatMessage> m = unsent(c, local_id);
  if (!m) return;
  if (std::optional<store::OutboxEntry> entry = api::outbox_entry(m->client_nonce())) {
    api::outbox_remove_matching(m->client_nonce());
    if (api::has_pending_marker(entry->body())) {
      identity::spawn_for_session(
          [gone = std::move(*entry)]() -> veltra::Task<void> { co_await api::delete_staged_bytes(gone); });
    }
  }
  // Stored at once: a quit right after must not bring it back.
  remove_send_record(
      c, {.chat_id = c.chat_key.peek(), .local_id = local_id, .nonce = m->client_nonce(), .body = {}});
}

}  // namespace tavik::conversation
