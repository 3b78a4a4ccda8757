/*
 * Draws the notice about the user's account, or nothing while its open flag is off. BanNoticeModal
 * picks one of three cards: the banned-account card, the ban or restriction notice, or, when
 * neither record is set, a plain refusal. The two dialogs built here close by clearing the flag in
 * ui_flags, and the appeal button starts a detached task that can outlast its dialog.
 */
#include "src/ui/boot_modals/ban_notice_modal.h"

#include <utility>
#include <vector>

#include "config/app_config.h"
#include "src/ui/boot_modals/appeal_section.h"
#include "src/ui/boot_modals/appeal_tasks.h"
#include "src/ui/boot_modals/ban_override_card.h"
#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/boot_modals/notice_account_id.h"
#include "src/ui/chat_view/moderation_until/moderation_until.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

using moderation_until::ban_notice_text;

namespace {

using namespace veltra::html;

veltra::Element title(std::string text) {
  return div({style("font-size: 18px; font-weight: 700; margin-bottom: 10px;")}, std::move(text));
}

veltra::Element buttons(const std::string& id, std::function<void()> on_ok) {
  return div({style("display: flex; justify-content: flex-end; gap: 8px;")},
             grey_button(
                 "Copy ID", [id] { copy_account_id(id); }, "8px 16px"),
             accent_button("OK", std::move(on_ok)));
}

constexpr std::string_view kParagraph = "font-size: 14px; line-height: 1.5; margin: 0 0 14px 0;";

veltra::Element refusal_notice(const std::string& id) {
  // Clearing the flag is enough: this card is drawn when there is no moderation record to drop.
  auto close = [] { ui_flags::MODERATION_NOTICE_OPEN.set(false); };
  std::vector<veltra::Element> content;
  content.push_back(title("Action refused"));
  content.push_back(
      p({style(kParagraph)},
        "The server refused this action. This is not a decision about your account — please try "
        "again, and if it keeps happening contact ",
        b({}, config::app_config().support.email), " with your account ID ", account_id_text(id), "."));
  content.push_back(buttons(id, close));
  return dark_modal("action-refused", close, "20px 22px", false, std::move(content));
}

veltra::Element moderation_notice(const ui_flags::ModerationRecord& record, const std::string& id) {
  // The flag goes first, because an open notice without a record is what BanNoticeModal draws as a
  // refusal. Dropping the record also keeps an old ban from being shown in place of a later
  // refusal.
  auto close = [] {
    ui_flags::MODERATION_NOTICE_OPEN.set(false);
    ui_flags::MODERATION_NOTICE.set(std::nullopt);
  };
  std::vector<veltra::Element> content;
  content.push_back(title(record.banned ? "Account banned" : "Account restricted"));
  content.push_back(
      p({style(kParagraph)}, ban_notice_text(record.banned, record.expires_at_ms, record.permanent, id)));
  content.push_back(p({style(kParagraph)}, "Account: ", account_id_text(id)));
  // The handler holds its own copies of the ban state and the id, because the record belongs to
  // shared state that closing the notice resets while the appeal may still be running.
  content.push_back(appeal_section(record.appeal, {}, [banned = record.banned, id] {
    veltra::spawn_detached(
        [banned, id]() -> veltra::Task<void> { co_await appeal_moderation_notice(banned, id); });
  }));
  content.push_back(buttons(id, close));
  return dark_modal("moderation-notice", close, "20px 22px", false, std::move(content));
}

}  // namespace

veltra::Element BanNoticeModal() {
  if (!ui_flags::MODERATION_NOTICE_OPEN.read()) return veltra::empty();
  // Tested before the moderation record, so the banned-account card wins when both are set.
  if (const auto& banned = ui_flags::BANNED_ACCOUNT_NOTICE.read()) {
    // A new token is a new card, which looks its state up again.
    return veltra::component(BanOverrideCard, {banned->message, banned->appeal_token},
                             banned->appeal_token.value_or(""));
  }
  // Read after the banned-account case, since that card is built from its message and token and
  // does not use this id.
  const std::string id = notice_account_id();
  if (const auto& record = ui_flags::MODERATION_NOTICE.read()) return moderation_notice(*record, id);
  return refusal_notice(id);
}

}  // namespace tavik::boot_modals
