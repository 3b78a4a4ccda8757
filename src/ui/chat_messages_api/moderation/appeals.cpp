#include "src/ui/chat_messages_api/moderation/appeals.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/ui_flags/report_result.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/moderation/minutes_text.h"
#include "src/ui/chat_messages_api/moderation/moderation_send.h"
#include "src/ui/chat_messages_api/moderation/services_directory.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "veltra/logging.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::api {

namespace {

constexpr std::string_view kAppealSubmittedTitle = "Appeal submitted.";
constexpr std::string_view kAppealSubmittedBody =
    "Thanks. Your appeal has been sent to Tavik’s moderation queue.";
constexpr std::string_view kAppealAlreadyTitle = "Appeal already submitted";
constexpr std::string_view kAppealDuplicateBody = "This appeal is already under review.";

void show(std::string_view title, std::string body) {
  ui_flags::show_report_result(std::string(title), std::move(body));
}

void show_failure(std::string_view body) { show(ui_flags::kAppealFailedTitle, std::string(body)); }

}  // namespace

veltra::Task<bool> submit_appeal(AppealTarget appeal) {
  if (le_mode::is_le_inspecting()) co_return false;
  std::optional<std::string> token;
  if (appeal.appeal_token && !appeal.appeal_token->empty()) {
    token = std::move(appeal.appeal_token);
  } else {
    token = auth_token();
  }
  if (!token) co_return false;

  auto appeals_url = co_await load_services_directory();
  if (!appeals_url) {
    show_failure(ui_flags::kCheckConnectionBody);
    co_return false;
  }
  wire::AppealSubmitRequest request;
  request.set_app("chat");
  request.set_kind(appeal.kind);
  request.set_message_id(appeal.message_id);
  request.set_chat_id(appeal.chat_id);
  request.set_target_id(appeal.target_id);
  auto answer = co_await send_with_bearer(protobuf_call(HttpMethod::Post, *appeals_url, request), *token);
  if (!answer) {
    show_failure(answer.error().kind == ApiError::Kind::Network ? ui_flags::kCheckConnectionBody
                                                                : ui_flags::kTryAgainBody);
    co_return false;
  }
  if (!answer->is_success()) {
    if (answer->status == 403 && intercept_ban_response(*answer)) co_return false;
    veltra::log::logger("api")->info("appeal: refused with status {}", answer->status);
    show_failure(ui_flags::kTryAgainBody);
    co_return false;
  }
  // Only an answer that says ok counts: an empty body reads as ok false.
  wire::AppealSubmitResponse result;
  if (!result.ParseFromString(answer->body)) {
    show_failure(ui_flags::kTryAgainBody);
    co_return false;
  }
  if (result.cooldown()) {
    show(kAppealAlreadyTitle, fmt::format("This appeal has already been submitted. Try again in {}.",
                                          minutes_text(result.retry_after_ms())));
    co_return false;
  }
  if (result.duplicate()) {
    show(kAppealAlreadyTitle, std::string(kAppealDuplicateBody));
    co_return false;
  }
  if (!result.ok()) {
    show_failure(ui_flags::kTryAgainBody);
    co_return false;
  }
  show(kAppealSubmittedTitle, std::string(kAppealSubmittedBody));
  co_return true;
}

}  // namespace tavik::api
