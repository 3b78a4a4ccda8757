#include "src/ui/chat_messages_api/moderation/reports.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/ui_flags/report_result.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/moderation/minutes_text.h"
#include "src/ui/chat_messages_api/moderation/moderation_send.h"
#include "src/ui/chat_messages_api/moderation/services_directory.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/local_store/me_cache.h"
#include "veltra/logging.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::api {

namespace {

enum class Gate { Use, Skip };

bool is_blank(std::string_view text) { return models::trim_white_space(text).empty(); }

void show_failure(std::string_view body) {
  ui_flags::show_report_result(std::string(ui_flags::kReportFailedTitle), std::string(body));
}

// Sends a filled request and shows how it went.
veltra::Task<bool> send_report(wire::ReportSubmitRequest request, Gate gate) {
  auto logger = veltra::log::logger("api");
  std::optional<std::string> token = auth_token();
  if (!token) co_return false;
  auto report_url = co_await fetch_services_directory();
  if (!report_url) {
    show_failure(ui_flags::kCheckConnectionBody);
    co_return false;
  }
  auto answer = co_await send_with_bearer(protobuf_call(HttpMethod::Post, *report_url, request), *token);
  if (!answer) {
    show_failure(answer.error().kind == ApiError::Kind::Network ? ui_flags::kCheckConnectionBody
                                                                : ui_flags::kTryAgainBody);
    co_return false;
  }
  if (!answer->is_success()) {
    if (gate == Gate::Use && answer->status == 403 && intercept_ban_response(*answer)) co_return false;
    logger->info("report: refused with status {}", answer->status);
    show_failure(ui_flags::kTryAgainBody);
    co_return false;
  }
  // Only an answer that says ok counts: an empty body reads as ok false.
  wire::ReportSubmitResponse result;
  if (!result.ParseFromString(answer->body)) {
    show_failure(ui_flags::kTryAgainBody);
    co_return false;
  }
  if (result.cooldown()) {
    ui_flags::show_report_result(
        std::string(ui_flags::kAlreadyReportedTitle),
        fmt::format("Someone reported this. Try again in {}.", minutes_text(result.retry_after_ms())));
    co_return false;
  }
  if (!result.ok()) {
    show_failure(ui_flags::kTryAgainBody);
    co_return false;
  }
  ui_flags::show_report_result(std::string(ui_flags::kReportSubmittedTitle),
                               std::string(ui_flags::kReportSubmittedBody));
  co_return true;
}

// The common fields; none when the reporter is unknown.
std::optional<wire::ReportSubmitRequest> base_request(std::string_view target_kind,
                                                      std::string_view target_id) {
  if (le_mode::is_le_inspecting()) return std::nullopt;
  auto me = local_store::load_cached_me();
  if (!me || is_blank(me->tavikaccountid()) || is_blank(target_id)) return std::nullopt;
  wire::ReportSubmitRequest request;
  request.set_app("chat");
  request.set_reporter(me->tavikaccountid());
  request.set_target_kind(std::string(target_kind));
  request.set_target_id(std::string(models::trim_white_space(target_id)));
  request.set_status("reported");
  return request;
}

void set_if_filled(const std::optional<std::string>& value,
                   void (wire::ReportSubmitRequest::*setter)(const std::string&),
                   wire::ReportSubmitRequest& request) {
  if (value && !value->empty()) (request.*setter)(*value);
}

}  // namespace

veltra::Task<bool> submit_report(ReportTarget target) {
  auto request = base_request(target.kind, target.reported_account_id);
  if (!request) co_return false;
  set_if_filled(target.chat_id, &wire::ReportSubmitRequest::set_chat_id, *request);
  if (target.message_id) request->set_message_id(*target.message_id);
  set_if_filled(target.message_body, &wire::ReportSubmitRequest::set_message_body, *request);
  set_if_filled(target.reason, &wire::ReportSubmitRequest::set_reason, *request);
  co_return co_await send_report(std::move(*request), Gate::Use);
}

veltra::Task<bool> submit_group_report(GroupReportTarget target) {
  auto request = base_request("group", target.group_id);
  if (!request) co_return false;
  set_if_filled(target.reason, &wire::ReportSubmitRequest::set_reason, *request);
  const nlohmann::json group = {{"group_name", target.group_name},
                                {"group_photo_url", target.group_photo_url},
                                {"group_created_ms", target.group_created_ms},
                                {"group_url_slug", target.group_url_slug}};
  request->set_group_json(group.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  co_return co_await send_report(std::move(*request), Gate::Skip);
}

}  // namespace tavik::api
