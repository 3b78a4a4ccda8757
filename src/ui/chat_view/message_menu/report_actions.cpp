/*
 * Checks a tapped message and either refuses with a notice or submits a report about it and its
 * author. The tap finds the server channel, then the author and the server message id, and fills
 * one target from them for `start_report` to send. A tap that gets past the gesture and target
 * checks ends by closing the menu.
 */
#include "src/ui/chat_view/message_menu/report_actions.h"

#include <string>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"
#include "src/ui/chat_view/message_menu/message_menu_look.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/moderation_flow/moderation_flow.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/report_result.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

constexpr std::string_view kUnroutedDmPrefix = "app-id-dm:";

std::optional<std::string> channel_of_key(std::string_view key) {
  key = models::trim_white_space(key);
  if (key.empty()) return std::nullopt;
  // The prefix marks a direct chat whose channel must be looked up; nullopt here leads to the
  // unknown-conversation refusal. Other keys serve as the channel as they stand.
  if (key.starts_with(kUnroutedDmPrefix)) return api::resolve_channel_id_for_chat(key);
  return std::string(key);
}

}  // namespace

void refuse_report(std::string_view text) {
  ui_flags::show_report_result(std::string(ui_flags::kReportFailedTitle), std::string(text));
}

void start_report(api::ReportTarget target) {
  identity::spawn_for_session([target = std::move(target)]() -> veltra::Task<void> {
    (void)co_await moderation_flow::submit_report(target);
  });
}

std::optional<std::string> report_channel_of(std::string_view chat_id, std::string_view chat_key,
                                             const wire::ChatMessage& message) {
  if (chat_id == "home") {
    const std::optional<std::string> chat = message_chat(chat_key, message);
    return chat ? channel_of_key(*chat) : std::nullopt;
  }
  return channel_of_key(chat_key);
}

void on_report_message_tap(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  // Comes before the target check, so a gift gets its toast and closes the menu even when the menu
  // has moved on.
  if (c.message && c.message->text().starts_with(kGiftPrefix)) {
    close_message_menu(c.state);
    toast::show_toast(kGiftNotReportableText);
    return;
  }
  // A closed menu has another target too, so a second tap after a report sends nothing.
  if (c.state.menu_target.peek() != c.target) return;
  if (!c.message) {
    close_message_menu(c.state);
    return;
  }
  const wire::ChatMessage& m = *c.message;
  const std::optional<std::string> channel =
      report_channel_of(c.chat_id, c.view.conversation.chat_key.peek(), m);
  if (!channel) {
    refuse_report(kReportConversationUnknownText);
    close_message_menu(c.state);
    return;
  }
  const std::string_view author = models::trim_white_space(m.sender_id());
  // Both are required to name the author and the message. An unknown channel has already returned
  // above, so one tap shows one notice.
  if (!author.empty() && m.server_message_id() > 0) {
    api::ReportTarget target;
    target.kind = "message";
    target.reported_account_id = std::string(author);
    target.chat_id = *channel;
    target.message_id = m.server_message_id();
    target.message_body = m.text();
    start_report(std::move(target));
  } else {
    refuse_report(kReportMessageUnknownText);
  }
  close_message_menu(c.state);
}

}  // namespace tavik::chat_view
