/*
 * Builds user, message and group reports and submits them to the moderation service. Both entry
 * points start from base_request, which needs the cached account and a target id, add their own
 * fields, and hand the request to send_report for the token, the report URL, the sending and the
 * decoding. They differ in the gate: a user or message report goes out with Gate::Pass, a group
 * report with Gate::Skip.
 */
#include "src/ui/chat_messages_api/moderation/reports.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/moderation/moderation_send.h"
#include "src/ui/chat_messages_api/moderation/services_directory.h"
#include "src/ui/local_store/me_cache.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::api {

namespace {

bool is_blank(std::string_view text) { return models::trim_white_space(text).empty(); }

veltra::Task<std::expected<wire::ReportSubmitResponse, SubmitFailure>> send_report(
    wire::ReportSubmitRequest request, Gate gate) {
  // The token is taken before the directory is awaited, so without one no request goes out at all.
  std::optional<std::string> token = auth_token();
  if (!token) co_return std::unexpected(SubmitFailure::NotSent);
  auto report_url = co_await fetch_services_directory();
  if (!report_url) co_return std::unexpected(SubmitFailure::Unreachable);
  auto body = co_await submit_to_moderation(protobuf_call(HttpMethod::Post, *report_url, request),
                                            std::move(*token), gate, "report");
  if (!body) co_return std::unexpected(body.error());
  auto result = decode_record<wire::ReportSubmitResponse>(*body);
  // A successful answer that does not decode counts as Refused, although the service may have
  // taken the report.
  if (!result) co_return std::unexpected(SubmitFailure::Refused);
  co_return std::move(*result);
}

// The common fields; none when the reporter is unknown.
std::optional<wire::ReportSubmitRequest> base_request(std::string_view target_kind,
                                                      std::string_view target_id) {
  auto me = local_store::load_cached_me();
  // Ids made only of white space count as missing, and the caller then reports NotSent.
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
  // An empty text is left out like an absent one, so the field stays unset in the request.
  if (value && !value->empty()) (request.*setter)(*value);
}

}  // namespace

veltra::Task<std::expected<wire::ReportSubmitResponse, SubmitFailure>> submit_report(ReportTarget target) {
  auto request = base_request(target.kind, target.reported_account_id);
  if (!request) co_return std::unexpected(SubmitFailure::NotSent);
  set_if_filled(target.chat_id, &wire::ReportSubmitRequest::set_chat_id, *request);
  // Tested for presence only, so an id of 0 is still set.
  if (target.message_id) request->set_message_id(*target.message_id);
  set_if_filled(target.message_body, &wire::ReportSubmitRequest::set_message_body, *request);
  set_if_filled(target.reason, &wire::ReportSubmitRequest::set_reason, *request);
  co_return co_await send_report(std::move(*request), Gate::Pass);
}

veltra::Task<std::expected<wire::ReportSubmitResponse, SubmitFailure>> submit_group_report(
    GroupReportTarget target) {
  auto request = base_request("group", target.group_id);
  if (!request) co_return std::unexpected(SubmitFailure::NotSent);
  set_if_filled(target.reason, &wire::ReportSubmitRequest::set_reason, *request);
  const nlohmann::json group = {{"group_name", target.group_name},
                                {"group_photo_url", target.group_photo_url},
                                {"group_created_ms", target.group_created_ms},
                                {"group_url_slug", target.group_url_slug}};
  // Writes compact JSON and keeps non-ASCII text as it is. The replace handler puts U+FFFD in
  // place of invalid UTF-8, where the default handler would throw on a group name with broken
  // bytes.
  request->set_group_json(group.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  co_return co_await send_report(std::move(*request), Gate::Skip);
}

}  // namespace tavik::api
