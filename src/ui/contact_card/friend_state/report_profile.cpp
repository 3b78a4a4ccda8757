/*
 * Reports one profile in a fixed order: settle the account id, submit the report, and only once it
 * is accepted record the id and schedule the push.
 */
#include "src/ui/contact_card/friend_state/report_profile.h"

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/contact_card/friend_state/id_sets.h"
#include "src/ui/contact_card/friend_state/reported_users.h"
#include "src/ui/state/moderation_flow/moderation_flow.h"
#include "src/ui/state/ui_flags/report_result.h"

namespace tavik::friend_state {

// The parameters are taken by value so that the coroutine owns them across its awaits.
veltra::Task<void> report_profile_task(std::optional<std::string> account_id, std::string handle) {
  // An id of white space alone trims to empty and is then looked up by handle, just like a missing
  // one.
  std::string id(account_id ? models::trim_white_space(*account_id) : std::string_view());
  if (id.empty()) {
    if (auto profile = co_await api::fetch_account_by_slug(handle)) {
      id = std::string(models::trim_white_space(profile->tavikaccountid()));
    }
  }
  if (id.empty()) {
    ui_flags::show_report_result(std::string(ui_flags::kReportFailedTitle),
                                 std::string(ui_flags::kPeerUnknownBody));
    co_return;
  }
  if (!co_await moderation_flow::submit_report(api::ReportTarget{"profile", id, {}, {}, {}, {}})) co_return;
  REPORTED_USERS.with_mut([&](std::set<std::string>& ids) { ids.insert(id); });
  schedule_friend_state_push();
}

}  // namespace tavik::friend_state
