/*
 * Joins a group from its link code with one authorized POST and hands back the group's record. The
 * code is trimmed and checked first, so a bad one ends the call before a request goes out. A
 * refusal is sorted by refusal_of into an error kind with the server's message, and a success must
 * hold a group whose slug equals the code that was sent.
 */
#include "src/ui/groups_api/group_link_join.h"

#include <nlohmann/json.hpp>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/oauth_deeplink/group_link_slug.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"

namespace tavik::groups_api {

namespace {

using Kind = JoinGroupLinkError::Kind;

JoinGroupLinkError failed() { return {Kind::Failed, {}}; }

// A missing or non-string member reads as empty, so a refusal with a numeric "message" still keeps
// its kind and just has no text.
std::string text_member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The named refusals return before the ban check. A 403 with "group_link_disabled" gives
// LinkDisabled and leaves the response gate alone, while a 403 with "forbidden" goes to the gate
// and comes back as Failed.
JoinGroupLinkError refusal_of(const api::HttpResponse& answer) {
  auto parsed = models::parse_json_strict(answer.body);
  if (parsed && parsed->is_object()) {
    const std::string error = text_member(*parsed, "error");
    std::string message = text_member(*parsed, "message");
    if (error == "group_rejoin_cooldown") return {Kind::Cooldown, std::move(message)};
    if (error == "group_link_disabled") return {Kind::LinkDisabled, std::move(message)};
    if (error == "invalid_group_link") return {Kind::InvalidLink, std::move(message)};
    // This kind needs the status as well: the same error text under a 400 falls through to Failed.
    if (error == "group_link_not_found" && answer.status == 404) return {Kind::NotFound, std::move(message)};
  }
  if (answer.status == 403) api::intercept_ban_response(answer);
  return failed();
}

}  // namespace

veltra::Task<std::expected<GroupRecord, JoinGroupLinkError>> join_group_link(std::string code) {
  code = std::string(models::trim_white_space(code));
  if (!oauth_deeplink::is_group_link_code(code)) {
    co_return std::unexpected(JoinGroupLinkError{Kind::InvalidLink, std::string(kInvalidGroupLinkText)});
  }
  if (le_mode::is_le_inspecting()) co_return std::unexpected(failed());

  // The code's alphabet needs no escaping.
  auto answer = co_await api::send_authorized(
      api::ApiCall{
          api::HttpMethod::Post, api::api_url("/v1/group-links/" + code + "/join"), {}, std::nullopt},
      api::ObserveSend::Yes);
  if (!answer) co_return std::unexpected(failed());
  if (!answer->is_success()) co_return std::unexpected(refusal_of(*answer));

  auto parsed = models::parse_json_strict(answer->body);
  std::optional<GroupRecord> group;
  if (parsed && parsed->is_object()) {
    // The member goes back to text because parse_group_record reads text; without a "group" key
    // the record stays empty and the reply counts as malformed.
    if (auto it = parsed->find("group"); it != parsed->end()) group = parse_group_record(it->dump());
  }
  if (!group) {
    veltra::log::logger("groups")->warn("join_group_link: malformed reply for {}", code);
    co_return std::unexpected(failed());
  }
  // A reply for another link stores nothing.
  if (models::trim_white_space(group->url_slug) != code) co_return std::unexpected(failed());
  co_return std::move(*group);
}

}  // namespace tavik::groups_api
