/*
 * Posts a friendship action and gives the texts for its failures. The post refuses early during an
 * inspection, cleans the note and the account key, and leaves the sending and the mapping of
 * statuses to the shared request pipeline. The resulting ApiError can then be rendered in two
 * ways: a short name for logs, and a sentence for the user. Both renderings depend only on the
 * error passed in.
 */
#include "src/ui/chat_messages_api/friendship/friendship_action.h"

#include <fmt/format.h>

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "wire/proto/friendship_records.pb.h"

namespace tavik::api {

veltra::Task<std::expected<void, ApiError>> post_friendship_action(std::string other_account,
                                                                   std::string action,
                                                                   std::optional<std::string> note,
                                                                   std::vector<std::string> tags) {
  if (le_mode::is_le_inspecting()) co_return std::unexpected(ApiError::of(ApiError::Kind::Forbidden));
  wire::FriendshipActionRequest request;
  request.set_action(std::move(action));
  if (note && !models::trim_white_space(*note).empty()) request.set_note(std::move(*note));
  std::string other(models::trim_white_space(other_account));
  // The lookup is optional: when it is not installed or knows no account for the key, the trimmed
  // key itself is sent. The key is trimmed before the lookup, so surrounding spaces cannot cause a
  // miss.
  if (const auto& label_for = friendship_services().profile_label_for) {
    if (auto account_id = label_for(other)) other = std::move(*account_id);
  }
  request.set_other(std::move(other));
  for (std::string& tag : tags) request.add_tags(std::move(tag));

  co_return co_await send_for_status(
      protobuf_call(HttpMethod::Post, api_url("/v1/friendships/action"), request), ObserveSend::No);
}

namespace {

// The switch has no default label, so a compiler with switch warnings on can point out a newly
// added kind that lacks a name here. The return after it covers a value outside the listed kinds.
std::string_view error_kind_name(ApiError::Kind kind) {
  switch (kind) {
    case ApiError::Kind::SignedOut:
      return "SignedOut";
    case ApiError::Kind::Network:
      return "Network";
    case ApiError::Kind::NotFound:
      return "NotFound";
    case ApiError::Kind::BadRequest:
      return "BadRequest";
    case ApiError::Kind::Unauthorized:
      return "Unauthorized";
    case ApiError::Kind::Blocked:
      return "Blocked";
    case ApiError::Kind::Forbidden:
      return "Forbidden";
    case ApiError::Kind::Other:
      return "Other";
    case ApiError::Kind::MalformedResponse:
      return "MalformedResponse";
  }
  return "Other";
}

}  // namespace

// The status is added only for Other, because the remaining kinds already name their cause. The
// server's body text is left out of the log line.
std::string friend_error_log_text(const ApiError& error) {
  std::string text(error_kind_name(error.kind));
  if (error.kind == ApiError::Kind::Other) text += fmt::format("({})", error.status);
  return text;
}

std::string friend_error_text(const ApiError& error) {
  using Kind = ApiError::Kind;
  switch (error.kind) {
    case Kind::SignedOut:
    case Kind::Unauthorized:
      return "You're signed out — please sign in again.";
    case Kind::Network:
      return "Couldn't reach Tavik. Please check your connection and try again.";
    case Kind::NotFound:
      return "Couldn't find that account on Tavik.";
    // The server's own words are shown when there are any: "  not friends \n" becomes "not
    // friends", and a body of one space gives the general sentence. The view points into the
    // error's text, so it is copied into a new string before returning.
    case Kind::BadRequest: {
      const std::string_view body = models::trim_white_space(error.text);
      return body.empty() ? "That request couldn't be completed." : std::string(body);
    }
    case Kind::Blocked:
      return "This account has blocked you, so your friend request can't be sent.";
    case Kind::Forbidden:
      return "Your account can't send friend requests right now.";
    case Kind::Other:
      return fmt::format("Something went wrong (error {}). Please try again.", error.status);
    case Kind::MalformedResponse:
      return "Tavik returned an unexpected response. Please try again.";
  }
  return "Something went wrong. Please try again.";
}

}  // namespace tavik::api
