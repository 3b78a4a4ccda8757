/*
 * Sends the four membership changes of a group to the server. Each call first refuses an
 * inspection, then builds its path from the ids, and only then sends, so a refused call has no
 * effect on the server. Adding a member reads the answer itself to tell a cooldown from other
 * refusals; the other three pass on the status result. A saved nickname also reloads the member
 * list, which is how the new name reaches the screen's state.
 */
#include "src/ui/groups_api/group_membership.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/groups_api/group_path.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::groups_api {

namespace {

using Kind = AddMemberResult::Kind;

// The same kind a refusal by the server can have, so a caller handles both in one place.
api::ApiError refused_while_inspecting() { return api::ApiError::of(api::ApiError::Kind::Forbidden); }

// The "error" and "message" texts of a JSON refusal; empty when absent.
std::pair<std::string, std::string> refusal_texts(const std::string& body) {
  // A body that is not a JSON object gives two empty texts, which match no known error and so end
  // as a plain refusal.
  auto parsed = models::parse_json_strict(body);
  if (!parsed || !parsed->is_object()) return {};
  auto text = [&](const char* key) {
    auto it = parsed->find(key);
    return it != parsed->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  return {text("error"), text("message")};
}

}  // namespace

veltra::Task<AddMemberResult> add_group_member(std::string group_id, std::string account_id) {
  // A default result is Failed with no message, which is what every early exit here returns.
  if (le_mode::is_le_inspecting()) co_return AddMemberResult{};
  // The account id travels in the body, yet it is held to the rule for path segments: " a " is
  // sent as "a", and "a/b" is refused here.
  const auto member = path_segment(account_id);
  auto path = group_path(group_id, "/members");
  if (!member || !path) co_return AddMemberResult{};
  const nlohmann::json body = {{"tavikaccountid", std::string(*member)}};
  auto answer = co_await api::send_authorized(
      api::json_call(api::HttpMethod::Post, api::api_url(*path), body), api::ObserveSend::Yes);
  if (!answer) co_return AddMemberResult{};
  if (answer->is_success()) co_return AddMemberResult{Kind::Added, {}};
  if (answer->status == 403) {
    auto [error, message] = refusal_texts(answer->body);
    // Returning here keeps the cooldown away from accept_answer below. A 403 with "forbidden" does
    // not match and goes on to the gate.
    if (error == "group_rejoin_cooldown") co_return AddMemberResult{Kind::Cooldown, std::move(message)};
  }
  (void)api::accept_answer(std::move(*answer));  // the response gate sees the refusal
  co_return AddMemberResult{};
}

veltra::Task<std::expected<void, api::ApiError>> remove_group_member(std::string group_id,
                                                                     std::string account_id) {
  if (le_mode::is_le_inspecting()) co_return std::unexpected(refused_while_inspecting());
  auto path = member_path(group_id, account_id, "");
  if (!path) co_return std::unexpected(api::refused_path_error());
  co_return co_await api::send_for_status(
      api::ApiCall{api::HttpMethod::Delete, api::api_url(*path), {}, std::nullopt}, api::ObserveSend::Yes);
}

veltra::Task<std::expected<void, api::ApiError>> set_member_nickname(std::string group_id,
                                                                     std::string account_id,
                                                                     std::string nickname) {
  if (le_mode::is_le_inspecting()) co_return std::unexpected(refused_while_inspecting());
  auto path = member_path(group_id, account_id, "/nickname");
  if (!path) co_return std::unexpected(api::refused_path_error());
  // A nickname of blanks becomes "" and is still sent.
  const nlohmann::json body = {{"nickname", std::string(models::trim_white_space(nickname))}};
  auto sent = co_await api::send_for_status(api::json_call(api::HttpMethod::Put, api::api_url(*path), body),
                                            api::ObserveSend::Yes);
  if (!sent) co_return sent;
  // The outcome of the reload is not looked at: the nickname is saved by then, so a failed reload
  // must not turn the result into an error. A reload that lands starts the list over, so pages
  // loaded beyond the first have to be asked for again.
  co_await list_group_members(group_id);
  co_return sent;
}

veltra::Task<std::expected<void, api::ApiError>> disband_group_request(std::string group_id) {
  if (le_mode::is_le_inspecting()) co_return std::unexpected(refused_while_inspecting());
  auto path = group_path(group_id, "/disband");
  if (!path) co_return std::unexpected(api::refused_path_error());
  // An explicit object sends {}; a default-made JSON value would send null.
  co_return co_await api::send_for_status(
      api::json_call(api::HttpMethod::Post, api::api_url(*path), nlohmann::json::object()),
      api::ObserveSend::Yes);
}

}  // namespace tavik::groups_api
