/*
 * Builds the dark card for a banned, signed-out account from its props: the message, an appeal
 * section when there is a token, and the way back. Two pieces of hook state decide how the appeal
 * looks: the status looked up at mount and a local flag set once an appeal is accepted. The flag
 * wins, so an accepted appeal shows as pending without a second lookup.
 */
#include "src/ui/boot_modals/ban_override_card.h"

#include <utility>

#include "src/ui/boot_modals/appeal_section.h"
#include "src/ui/boot_modals/appeal_tasks.h"
#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/chat_messages_api/moderation/my_moderation_state.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

namespace {

// Both are cleared, because a notice left behind would win again the next time the modal opens.
void back_to_sign_in() {
  ui_flags::MODERATION_NOTICE_OPEN.set(false);
  ui_flags::BANNED_ACCOUNT_NOTICE.set(std::nullopt);
}

}  // namespace

veltra::Element BanOverrideCard(const BanOverrideCardProps& props) {
  using namespace veltra::html;
  const std::optional<std::string> token = props.appeal_token;
  // The hooks run with or without a token, which keeps their order the same on every render.
  auto looked_up = veltra::use_resource([token]() -> veltra::Task<ui_flags::AppealStatus> {
    if (!token) co_return ui_flags::AppealStatus::not_appealed();
    co_return api::appeal_status_of(co_await api::fetch_my_moderation_state(*token));
  });
  auto appealed = veltra::use_signal(false);

  std::vector<veltra::Element> content;
  content.push_back(div({style("font-size: 20px; font-weight: 700;")}, "Account banned"));
  content.push_back(div({style("font-size: 14px; line-height: 1.55;")}, props.message));
  if (props.appeal_token) {
    const ui_flags::AppealStatus status =
        appealed.read() ? ui_flags::AppealStatus::pending()
                        : looked_up.read().value_or(ui_flags::AppealStatus::not_appealed());
    content.push_back(
        appeal_section(status, {"Appeal", "Re-appeal", "center"}, [token = *props.appeal_token, appealed] {
          veltra::spawn_detached([token, appealed]() -> veltra::Task<void> {
            // Only an accepted appeal sets the flag; otherwise the button stays for another try.
            if (co_await appeal_banned_account(token)) appealed.set(true);
          });
        }));
  }
  content.push_back(div({}, grey_button("Back to sign in", back_to_sign_in, "10px 22px")));
  return dark_modal("banned-account", back_to_sign_in, "22px 24px", true, std::move(content));
}

}  // namespace tavik::boot_modals
