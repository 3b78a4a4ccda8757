#include "src/ui/roles_api/role_definitions.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_path.h"
#include "veltra/logging.h"

namespace tavik::roles_api {

namespace {

auto logger() { return veltra::log::logger("roles_api"); }

struct LogTexts {
  std::string_view no_token;
  std::string_view transport;
  std::string_view refused;
};

constexpr LogTexts kCreateTexts{"create_role: no auth token (signed out?) \u2014 not sent",
                                "create_role: request never reached the gateway",
                                "create_role: gateway refused"};
constexpr LogTexts kDeleteTexts{"delete_role: no auth token (signed out?) \u2014 not sent",
                                "delete_role: request never reached the gateway",
                                "delete_role: gateway refused the delete"};

// The answer of a call that could not be sent, as an outcome.
RoleCallError unsent(const api::ApiError& error, const LogTexts& texts, std::string_view group,
                     std::string_view role) {
  switch (error.kind) {
    case api::ApiError::Kind::SignedOut:
      logger()->warn("{} group={} role={}", texts.no_token, group, role);
      return RoleCallError::of(RoleCallError::Kind::Retryable);
    case api::ApiError::Kind::BadRequest:
      // Refused before sending (a target that is not plain): no retry helps.
      logger()->warn("{} group={} role={} (not sent: the path is not plain)", texts.refused, group, role);
      return RoleCallError::rejected(0);
    default:
      logger()->warn("{} group={} role={}", texts.transport, group, role);
      return RoleCallError::of(RoleCallError::Kind::Retryable);
  }
}

RoleCallError refused(const api::HttpResponse& response, RoleCallError outcome, const LogTexts& texts,
                      std::string_view group, std::string_view role) {
  logger()->warn("{} group={} role={} status={} code={}", texts.refused, group, role, response.status,
                 static_cast<int>(outcome.kind));
  api::intercept_ban_response(response);
  return outcome;
}

}  // namespace

veltra::Task<RoleCallError> create_role(std::string group_id, std::string role_id, bool hoist,
                                        std::int32_t position) {
  auto path = groups_api::group_path(group_id, "/roles");
  if (!path) co_return unsent(api::ApiError::bad_request({}), kCreateTexts, group_id, role_id);
  nlohmann::json body = {{"name", role_id},
                         {"color", ""},
                         {"powers", nlohmann::json::array()},
                         {"hoist", hoist},
                         {"position", position}};
  auto answer = co_await api::send_authorized(
      api::json_call(api::HttpMethod::Post, api::api_url(*path), body), api::ObserveSend::No);
  if (!answer) co_return unsent(answer.error(), kCreateTexts, group_id, role_id);
  const RoleCallError outcome = role_call_status(answer->status);
  if (outcome.ok()) co_return outcome;
  if (answer->status == 400 && answer->body.find("already exists") != std::string::npos) {
    logger()->debug("create_role: already present \u2014 treated as success group={} role={}", group_id,
                    role_id);
    co_return RoleCallError::of(RoleCallError::Kind::Ok);
  }
  if (answer->status == 400)
    logger()->warn("create_role: gateway rejected group={} role={} body={}", group_id, role_id, answer->body);
  co_return refused(*answer, outcome, kCreateTexts, group_id, role_id);
}

veltra::Task<RoleCallError> delete_role(std::string group_id, std::string role_id) {
  auto path = groups_api::group_path(group_id, "/roles/" + encode_path_segment(role_id));
  if (!path) co_return unsent(api::ApiError::bad_request({}), kDeleteTexts, group_id, role_id);
  api::ApiCall call;
  call.method = api::HttpMethod::Delete;
  call.url = api::api_url(*path);
  auto answer = co_await api::send_authorized(std::move(call), api::ObserveSend::No);
  if (!answer) co_return unsent(answer.error(), kDeleteTexts, group_id, role_id);
  const RoleCallError outcome = role_call_status(answer->status);
  // Already gone is what a delete wants.
  if (outcome.ok() || outcome.kind == RoleCallError::Kind::MissingRole)
    co_return RoleCallError::of(RoleCallError::Kind::Ok);
  co_return refused(*answer, outcome, kDeleteTexts, group_id, role_id);
}

}  // namespace tavik::roles_api
