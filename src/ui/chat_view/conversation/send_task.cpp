#include "src/ui/chat_view/conversation/send_task.h"

#include <utility>

#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_view/conversation/send_settle.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"

namespace tavik::conversation {

namespace {

using Kind = api::SendChatError::Kind;

SentRecord sent_record(const SendTaskInput& in) { return {in.chat_id, in.local_id, in.nonce, {}}; }

void settle_accepted(const SendTaskInput& in, const api::SentMessage& sent) {
  settle_accepted_send(in.conversation, sent_record(in), sent.chat_id, sent.message_id);
}

// Refused for good: the record stays, marked unsent with the reason.
void mark_refused(const SendTaskInput& in, const api::SendChatError& error) {
  const auto reason = api::final_refusal_text(error);
  if (!reason) return;
  mark_send_refused(in.conversation, sent_record(in), *reason);
  if (!api::refusal_already_shown(error)) toast::show_toast(*reason);
}

veltra::Task<void> send_shared(SendTaskInput in) {
  const api::SendChatResult result =
      co_await api::send_chat_kind(in.chat_id, in.body, std::nullopt, std::nullopt, in.nonce);
  settle_shared_send(in, result);
}

}  // namespace

// Forbidden and a blocked mention: the message is not in the chat.
void remove_sent_record(const SendTaskInput& in) { remove_send_record(in.conversation, sent_record(in)); }

void settle_send(const SendTaskInput& in, const api::SendChatResult& result) {
  if (result) {
    settle_accepted(in, *result);
    return;
  }
  const api::SendChatError& error = result.error();
  if (error.kind == Kind::Forbidden) {
    remove_sent_record(in);
    if (ui_flags::MODERATION_NOTICE.peek()) ui_flags::MODERATION_NOTICE_OPEN.set(true);
  } else if (error.kind == Kind::MentionBlocked) {
    remove_sent_record(in);
    in.on_mention_blocked(error.text);
  } else {
    mark_refused(in, error);
  }
  // Every other outcome leaves the record as it is: the outbox resends what
  // the network lost or the server could not take yet.
}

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

veltra::Task<void> send_task(SendTaskInput in) {
  const api::SendChatResult result =
      co_await api::send_chat_kind(in.chat_id, in.body, std::nullopt, in.reply_to, in.nonce);
  settle_send(in, result);
}

void start_send_task(SendTaskInput input) { identity::spawn_for_session(send_task(std::move(input))); }

void start_shared_send(SendTaskInput input) { identity::spawn_for_session(send_shared(std::move(input))); }

}  // namespace tavik::conversation
