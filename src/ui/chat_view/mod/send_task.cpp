/*
 * Sends a message body and settles the local record by the answer. Both coroutines await
 * api::send_chat_kind and pass the result on, a typed message to settle_send and a shared contact
 * or place to settle_shared_send. The main difference is a forbidden send, whose record the first
 * removes and the second keeps. The record is identified by the chat key, local id and nonce that
 * the task's own input carries.
 */
#include "src/ui/chat_view/mod/send_task.h"

#include <utility>

#include "src/ui/app/toast/toast.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_view/composer/composer_scripts.h"
#include "src/ui/chat_view/conversation/send_settle.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

using Kind = api::SendChatError::Kind;

conversation::SentRecord sent_record(const SendTaskInput& in) { return {in.chat_id, in.local_id, in.nonce}; }

// The record is looked up under the chat key the send started with, while the answer's chat id,
// which can differ, says where the service filed it.
void settle_accepted(const SendTaskInput& in, const api::SentMessage& sent) {
  conversation::settle_accepted_send(conversation_of(in.state), sent_record(in), sent.chat_id,
                                     sent.message_id);
}

// Forbidden and a blocked mention: the message is not in the chat.
void remove_refused(const SendTaskInput& in) {
  conversation::remove_send_record(conversation_of(in.state), sent_record(in));
}

// Refused for good: the record stays, marked unsent with the reason.
void mark_refused(const SendTaskInput& in, const api::SendChatError& error) {
  const auto reason = api::final_refusal_text(error);
  // No text means the refusal is not final, so the record is left untouched.
  if (!reason) return;
  conversation::mark_send_refused(conversation_of(in.state), sent_record(in), *reason);
  // The record is marked either way; only the toast is skipped when the error has already been
  // shown.
  if (!api::refusal_already_shown(error)) toast::show_toast(*reason);
}

}  // namespace

void remove_sent_record(const SendTaskInput& input) { remove_refused(input); }

void rekey_open_chat(const ChatViewState& s, const std::string& old_id, const std::string& new_id) {
  conversation::rekey(conversation_of(s), old_id, new_id);
}

void settle_send(const SendTaskInput& in, const api::SendChatResult& result) {
  if (result) {
    settle_accepted(in, *result);
    return;
  }
  const api::SendChatError& error = result.error();
  if (error.kind == Kind::Forbidden) {
    remove_refused(in);
    if (ui_flags::MODERATION_NOTICE.peek()) ui_flags::MODERATION_NOTICE_OPEN.set(true);
  } else if (error.kind == Kind::MentionBlocked) {
    remove_refused(in);
    // The text goes back into the composer while it is there.
    const ChatViewState& s = in.state;
    // The task can outlive the view, and the composer's signals go with it. The record is removed
    // before this check, since that also works without the view.
    if (!s.composer.composer_text.alive()) return;
    // The signal, the page's text and the has-text flag are set together so that they agree on the
    // restored text.
    if (in.no_gif && !in.composer_text.empty()) {
      s.composer.composer_text.set(in.composer_text);
      set_composer_text(in.composer_text);
      s.composer.composer_has_text.set(true);
    }
    s.composer.mention_blocked.set(error.text);
  } else {
    mark_refused(in, error);
  }
  // Every other outcome leaves the record as it is: the outbox resends what
  // the network lost or the server could not take yet.
}

// A blocked mention has no case of its own here: like every error other than Forbidden it goes to
// mark_refused.
void settle_shared_send(const SendTaskInput& in, const api::SendChatResult& result) {
  if (result) {
    settle_accepted(in, *result);
  } else if (result.error().kind == Kind::Forbidden) {
    if (ui_flags::MODERATION_NOTICE.peek()) {
      ui_flags::MODERATION_NOTICE_OPEN.set(true);
    } else {
      toast::show_toast("Couldn’t send — this wasn’t allowed");
    }
  } else {
    // A share the service refused for good says so, as a typed message does.
    mark_refused(in, result.error());
  }
}

// The input is taken by value so that the coroutine owns its strings and state across the wait; a
// reference to the caller's copy would dangle once start_send_task returned.
veltra::Task<void> send_task(SendTaskInput in) {
  const api::SendChatResult result =
      co_await api::send_chat_kind(in.chat_id, in.body, std::nullopt, in.reply_to, in.nonce);
  settle_send(in, result);
}

void start_send_task(SendTaskInput input) { veltra::spawn_detached(send_task(std::move(input))); }

namespace {

veltra::Task<void> send_shared(SendTaskInput in) {
  const api::SendChatResult result =
      co_await api::send_chat_kind(in.chat_id, in.body, std::nullopt, std::nullopt, in.nonce);
  settle_shared_send(in, result);
}

}  // namespace

veltra::Callback<SharedSend> shared_sender(const ChatViewState& state, bool self_notes,
                                           veltra::Callback<SelfNote> on_self_note) {
  return [state, self_notes, on_self_note](SharedSend send) {
    if (self_notes) {
      // Own notes leave here without a request or any settling; the receiver of the note gets the
      // body, chat and nonce.
      on_self_note(SelfNote{std::move(send.body), std::nullopt, send.chat_id, send.nonce});
      return;
    }
    // The composer text stays empty because nothing was typed, and settle_shared_send does not
    // read it.
    SendTaskInput in{.reply_to = std::nullopt,
                     .body = std::move(send.body),
                     .nonce = send.nonce,
                     .chat_id = send.chat_id,
                     .composer_text = "",
                     .local_id = send.local_id,
                     .no_gif = true,
                     .state = state};
    veltra::spawn_detached(send_shared(std::move(in)));
  };
}

}  // namespace tavik::chat_view
