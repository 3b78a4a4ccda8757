/*
 * Carries a gift from the confirmation to the closing inventory fetch. It either waits behind the
 * PIN gate or goes straight to start_gift_task, which lists and stores the announcement and only
 * then spawns gift_task. The task awaits the card transfer before it sends the message, so a
 * refused gift is never announced to the chat. One nonce, made at the start, is shared by the
 * local record, the transfer request and the message.
 */
#include "src/ui/chat_view/conversation/gift_send.h"

#include <fmt/format.h>

#include <expected>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/brainrot_catalog/gold_text.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/brainrot_gift.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_view/conversation/send_task.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/economy/economy_fetches.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"

namespace tavik::conversation {

namespace {

using Kind = api::SendChatError::Kind;

// Puts the gift in the shape remove_sent_record and settle_send take, so an announcement is
// withdrawn or stamped by the same code as an ordinary message. The mention callback stays empty:
// gift_task words that refusal itself.
SendTaskInput as_send(const GiftTaskInput& in) {
  return {.reply_to = std::nullopt,
          .body = in.body,
          .nonce = in.nonce,
          .chat_id = in.selection.chat_id,
          .local_id = in.local_id,
          .conversation = in.conversation,
          .on_mention_blocked = {}};
}

// The error is the text shown after kGiftFailedPrefix. The selection can be a reference because
// gift_task awaits this at once and keeps the selection in its own frame.
veltra::Task<std::expected<void, std::string>> transfer(const GiftSelection& selection, std::string nonce) {
  if (le_mode::is_le_inspecting()) co_return std::unexpected(std::string(kGiftInspectionText));
  if (!api::auth_token()) co_return std::unexpected("not signed in");
  // "  id " is sent as "id"; an id of white space alone is refused before a request is built.
  const std::string recipient(models::trim_white_space(selection.recipient_id));
  if (recipient.empty()) co_return std::unexpected("invalid recipient");
  wire::BrainrotGiftRequest request;
  request.set_recipient_id(recipient);
  request.set_card_id(selection.card_id);
  request.set_golden(selection.golden);
  request.set_chat_id(selection.chat_id);
  request.set_client_nonce(std::move(nonce));
  co_return co_await api::post_brainrot_gift(std::move(request));
}

}  // namespace

// Card number 1500 ends the text in "(1.50K).", 999 in "(999).". log_gift_activity looks for "You
// gifted ", so the opening words must match it.
std::string gift_announcement(const GiftSelection& s) {
  return fmt::format("You gifted {} {} Brainrot ({}).", s.display, s.card_name,
                     brainrot_catalog::format_short_number(s.card_number));
}

std::optional<std::string> gift_message_failure_reason(const api::SendChatError& error) {
  switch (error.kind) {
    case Kind::SignedOut:
    case Kind::Unauthorized:
      return "signed out";
    case Kind::Forbidden:
      return "not allowed in this chat";
    case Kind::LobbyAgeUnverified:
      return "age verification required";
    case Kind::MemberMuted:
      return "you are muted";
    case Kind::MentionBlocked:
      return "can't mention that member";
    case Kind::ChannelArchived:
      return "channel is archived (read-only)";
    case Kind::GroupLocked:
      return "group is locked";
    case Kind::BodyTooLong:
      return "message too long";
    case Kind::BadChannel:
      return "chat not ready";
    case Kind::Other:
      // 404 gives "rejected (404)"; 429 and 500 give no reason.
      if (error.status < 500 && error.status != 429) return fmt::format("rejected ({})", error.status);
      return std::nullopt;
    case Kind::Network:
    case Kind::MalformedResponse:
    case Kind::Duplicate:
      return std::nullopt;
  }
  // Each listed kind has returned by now; this serves a value outside them.
  return std::nullopt;
}

void confirm_and_gift(const Conversation& c, GiftSelection selection) {
  if (pin_gate::pin_gate_applies(pin_gate::OCD_GATE_SIGNALS.send_brainrot)) {
    // The action holds its own copies of the conversation and the selection, as the answer comes
    // after this call has returned.
    pin_gate::request_pin_prompt(
        {"Send this brainrot?", "Send",
         pin_gate::TakeOnceAction([c, selection = std::move(selection)] { start_gift_task(c, selection); })});
    return;
  }
  start_gift_task(c, std::move(selection));
}

void start_gift_task(const Conversation& s, GiftSelection selection) {
  // A prompt may outlive the chat it was asked in: the gift is not made then.
  if (!s.messages.alive()) return;
  GiftTaskInput in{.selection = std::move(selection),
                   .body = {},
                   .nonce = api::new_client_nonce(),
                   .local_id = 0,
                   .conversation = s};
  // Built from in.selection, since the parameter itself was moved from above.
  in.body = gift_announcement(in.selection);
  in.local_id = take_local_id(s);
  wire::ChatMessage record = local_chat_line(in.local_id, in.body);
  record.set_client_nonce(in.nonce);
  s.messages.with_mut([&](ChatMessageList& list) { list.items.mut().push_back(std::move(record)); });
  // Saved after the push, so the stored list holds the announcement as well, and before the input
  // is moved into the task.
  chat_local::save_chat_messages_local(in.selection.chat_id, s.messages.peek().items);
  identity::spawn_for_session(gift_task(std::move(in)));
}

veltra::Task<void> gift_task(GiftTaskInput in) {
  const auto moved = co_await transfer(in.selection, in.nonce);
  if (!moved) {
    remove_sent_record(as_send(in));
    toast::show_toast(fmt::format("{}{}", kGiftFailedPrefix, moved.error()));
    co_await economy::fetch_brainrot_inventory();
    co_return;
  }
  const api::SendChatResult sent = co_await api::send_chat_kind(
      in.selection.chat_id, in.body, std::string("brainrot"), std::nullopt, in.nonce);
  if (sent) {
    settle_send(as_send(in), sent);
  } else if (const auto reason = gift_message_failure_reason(sent.error())) {
    // The record stays listed without a server id: the card has already moved.
    toast::show_toast(fmt::format("{}{}", kGiftMessageFailedPrefix, *reason));
  }
  co_await economy::fetch_brainrot_inventory();
}

}  // namespace tavik::conversation
