/*
 * Sends reports and appeals through the api functions and turns each outcome into one title and
 * body for the user. The returned bool is true only when the server accepted the submission. Both
 * kinds of report share show_report_outcome, while appeals have their own sequence because they
 * can also be duplicates. Failures to get a usable answer are handled by show_failure, which stays
 * silent for some of them.
 */
#include "src/ui/state/moderation_flow/moderation_flow.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/ui/chat_messages_api/moderation/minutes_text.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/ui_flags/report_result.h"

namespace tavik::moderation_flow {

namespace {

constexpr std::string_view kAppealSubmittedTitle = "Appeal submitted.";
constexpr std::string_view kAppealSubmittedBody =
    "Thanks. Your appeal has been sent to Tavik’s moderation queue.";
constexpr std::string_view kAppealAlreadyTitle = "Appeal already submitted";
constexpr std::string_view kAppealDuplicateBody = "This appeal is already under review.";

void show(std::string_view title, std::string_view body) {
  ui_flags::show_report_result(std::string(title), std::string(body));
}

// The body a failure shows under `title`; nothing sent, or a session the
// answer ended, shows nothing.
void show_failure(std::string_view title, api::SubmitFailure failure) {
  switch (failure) {
    case api::SubmitFailure::NotSent:
    case api::SubmitFailure::SessionEnded:
      return;
    case api::SubmitFailure::Unreachable:
      return show(title, ui_flags::kCheckConnectionBody);
    case api::SubmitFailure::Refused:
      return show(title, ui_flags::kTryAgainBody);
  }
}

// Only an answer that says ok counts: an empty body reads as ok false.
bool show_report_outcome(const std::expected<wire::ReportSubmitResponse, api::SubmitFailure>& result) {
  if (!result) {
    show_failure(ui_flags::kReportFailedTitle, result.error());
    return false;
  }
  // The cooldown is tested before ok, so such an answer gets its own message with the waiting time
  // and not the general failure text.
  if (result->cooldown()) {
    show(ui_flags::kAlreadyReportedTitle,
         fmt::format("Someone reported this. Try again in {}.", api::minutes_text(result->retry_after_ms())));
    return false;
  }
  if (!result->ok()) {
    show(ui_flags::kReportFailedTitle, ui_flags::kTryAgainBody);
    return false;
  }
  show(ui_flags::kReportSubmittedTitle, ui_flags::kReportSubmittedBody);
  return true;
}

}  // namespace

// The target is taken by value, so the coroutine owns it and the caller's object may be gone by
// the time the task runs.
veltra::Task<bool> submit_report(api::ReportTarget target) {
  co_return show_report_outcome(co_await api::submit_report(std::move(target)));
}

veltra::Task<bool> submit_group_report(api::GroupReportTarget target) {
  co_return show_report_outcome(co_await api::submit_group_report(std::move(target)));
}

// Fills a report target from the user's own group list. A group that is not in the list keeps just
// the id and the given title; the other fields stay at their defaults.
api::GroupReportTarget group_report_target(std::string_view group_id, std::string_view title) {
  api::GroupReportTarget target;
  target.group_id = std::string(group_id);
  target.group_name = std::string(title);
  for (const wire::UserGroupRecord& g : groups_api::USER_GROUPS.peek()) {
    if (g.id() != group_id) continue;
    // The stored name replaces the title only when there is one, so a nameless group is still
    // reported under the title the caller gave.
    if (!g.name().empty()) target.group_name = g.name();
    target.group_photo_url = g.photo_url();
    // Scaled by 1000 for a field in milliseconds: 1,700,000,000 becomes 1,700,000,000,000.
    target.group_created_ms = g.created_at() * 1000;
    target.group_url_slug = g.url_slug();
  }
  return target;
}

veltra::Task<bool> submit_appeal(api::AppealTarget appeal) {
  auto result = co_await api::submit_appeal(std::move(appeal));
  if (!result) {
    show_failure(ui_flags::kAppealFailedTitle, result.error());
    co_return false;
  }
  // An answer can carry both cooldown and duplicate. Testing cooldown first keeps the waiting time
  // in the message; the other order would hide it.
  if (result->cooldown()) {
    show(kAppealAlreadyTitle, fmt::format("This appeal has already been submitted. Try again in {}.",
                                          api::minutes_text(result->retry_after_ms())));
    co_return false;
  }
  if (result->duplicate()) {
    show(kAppealAlreadyTitle, kAppealDuplicateBody);
    co_return false;
  }
  // Comes after the two specific answers, so what is left is a plain refusal. An empty response
  // body also ends here, because its ok field reads as false.
  if (!result->ok()) {
    show(ui_flags::kAppealFailedTitle, ui_flags::kTryAgainBody);
    co_return false;
  }
  show(kAppealSubmittedTitle, kAppealSubmittedBody);
  co_return true;
}

}  // namespace tavik::moderation_flow
