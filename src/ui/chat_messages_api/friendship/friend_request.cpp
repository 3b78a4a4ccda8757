/*
 * Builds one protobuf POST for a friend request and turns the answer into a typed result. Blank
 * recipient fields are left out and the source is reduced to a known form before the body is
 * built. The awaited answer is then sorted by status: success is decoded, a 403 is read by its
 * body, and the rest go through the common status mapping. The coroutine takes the request by
 * value, so its strings outlive the suspension and its tags can be moved out.
 */
#include "src/ui/chat_messages_api/friendship/friend_request.h"

#include <array>
#include <utility>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::api {

namespace {

constexpr std::array<std::string_view, 5> kPlainSources{"nearby", "phone", "username", "profile_link",
                                                        "friend_request"};
constexpr std::string_view kGroupSourcePrefix = "group:";

// Only a JSON object whose "error" is the string "blocked" gives Blocked, and it returns before
// the ban gate sees the body. Any other valid JSON, even an array, reaches the gate; a body that
// does not parse skips it.
ApiError forbidden_answer(const std::string& body) {
  auto value = models::parse_json_strict(body);
  if (!value) return ApiError::of(ApiError::Kind::Forbidden);
  if (value->is_object()) {
    auto error = value->find("error");
    if (error != value->end() && error->is_string() && error->get<std::string>() == "blocked")
      return ApiError::of(ApiError::Kind::Blocked);
  }
  intercept_ban_body(*value);
  return ApiError::of(ApiError::Kind::Forbidden);
}

}  // namespace

std::string normalize_friend_request_source(std::string_view source) {
  for (std::string_view plain : kPlainSources)
    if (source == plain) return std::string(source);
  // The strict comparison demands a character after the prefix: "group:" has 6 and falls through
  // to "username", while "group: " has 7 and is kept.
  if (source.size() > kGroupSourcePrefix.size() && source.starts_with(kGroupSourcePrefix))
    return std::string(source);
  return "username";
}

veltra::Task<std::expected<wire::SendFriendRequestResponse, ApiError>> post_friend_request(
    FriendRequestPost request) {
  if (le_mode::is_le_inspecting()) co_return std::unexpected(ApiError::of(ApiError::Kind::Forbidden));
  wire::SendFriendRequest body;
  if (request.recipient_id) {
    std::string_view id = models::trim_white_space(*request.recipient_id);
    if (!id.empty()) body.set_recipient_id(std::string(id));
  }
  // Trimming only decides whether the handle is blank; the handle goes out with its spaces, unlike
  // the id above.
  if (!models::trim_white_space(request.recipient_handle).empty())
    body.set_recipient_handle(request.recipient_handle);
  std::string source = normalize_friend_request_source(request.source);
  if (!source.empty()) body.set_source(std::move(source));
  for (std::string& tag : request.tags) body.add_tags(std::move(tag));

  auto answer = co_await send_authorized(
      protobuf_call(HttpMethod::Post, api_url("/v1/friend-requests"), body), ObserveSend::No);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  if (answer->is_success()) co_return decode_record<wire::SendFriendRequestResponse>(answer->body);
  if (answer->status == 403) co_return std::unexpected(forbidden_answer(answer->body));
  co_return std::unexpected(api_error_for_status(answer->status, std::move(answer->body)));
}

}  // namespace tavik::api
