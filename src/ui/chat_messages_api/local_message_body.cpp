/*
 * Reads, replaces and fails the text of a message that is still waiting to be sent. Work on a
 * stored list follows one pattern: load the chat's cached list, change the first match in place,
 * save the whole list and stop, so a miss writes nothing. The self-notes room goes through hooks
 * of send_path_services() instead, and each hook is tested before use because it may be unset.
 */
#include "src/ui/chat_messages_api/local_message_body.h"

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/send_path_services.h"

namespace tavik::api {

void set_local_message_body(std::string_view chat_id, std::string_view nonce, std::string_view text) {
  auto messages = chat_local::load_cached_chat_messages(chat_id);
  if (!messages) return;
  for (wire::ChatMessage& m : *messages) {
    if (m.has_client_nonce() && m.client_nonce() == nonce) {
      m.set_text(std::string(text));
      // The move may hand the list's storage away, so neither m nor the loop can be used after
      // this call; the return has to stay directly behind it.
      chat_local::save_chat_messages_local(chat_id, std::move(*messages));
      return;
    }
  }
}

std::optional<std::string> local_message_text(std::string_view chat_id, std::string_view nonce) {
  if (chat_id == kSelfNotesRoom) {
    const auto& text_for = send_path_services().self_note_text_for;
    return text_for ? text_for(nonce) : std::nullopt;
  }
  auto messages = chat_local::load_cached_chat_messages(chat_id);
  if (!messages) return std::nullopt;
  for (const wire::ChatMessage& m : *messages) {
    if (m.has_client_nonce() && m.client_nonce() == nonce) return m.text();
  }
  return std::nullopt;
}

void write_local_message_text(std::string_view chat_id, std::string_view nonce, std::string_view text) {
  if (chat_id == kSelfNotesRoom) {
    if (const auto& update = send_path_services().update_self_note_text) update(nonce, text);
    // The notes chat draws its own stored list, which holds the note too.
    if (const auto notes = chat_local::self_notes_chat_id()) set_local_message_body(*notes, nonce, text);
    // The room name is never used as a key into the stored lists; with no notes chat id, only the
    // hook above has run.
    return;
  }
  set_local_message_body(chat_id, nonce, text);
}

void mark_send_failure(wire::ChatMessage& message, std::string_view reason) {
  message.set_is_delivered(false);
  // Without a server id the message still counts as unsent in mark_local_send_failure, so a later
  // refusal can replace the reason.
  message.clear_server_message_id();
  message.clear_delivered_at_ts();
  message.set_send_failure(std::string(reason));
}

bool mark_local_send_failure(std::string_view chat_id, std::string_view nonce, std::string_view reason) {
  auto messages = chat_local::load_cached_chat_messages(chat_id);
  if (!messages) return false;
  for (wire::ChatMessage& m : *messages) {
    // A message that already has a server id is passed over, so a late refusal cannot undo its
    // delivery.
    if (!m.has_server_message_id() && m.client_nonce() == nonce) {
      mark_send_failure(m, reason);
      chat_local::save_chat_messages_local(chat_id, std::move(*messages));
      return true;
    }
  }
  return false;
}

void mark_unsent_message(std::string_view chat_id, std::string_view nonce, std::string_view reason) {
  const bool stored = mark_local_send_failure(chat_id, nonce, reason);
  const SendPathServices& services = send_path_services();
  // The open view is told even when the stored list held no match; the refresh tick follows only a
  // changed list.
  if (services.mark_send_refused) services.mark_send_refused(chat_id, nonce, reason);
  if (stored && services.queue_refresh_tick) services.queue_refresh_tick();
}

}  // namespace tavik::api
