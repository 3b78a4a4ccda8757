#include "src/ui/chat_messages_api/moderation/ticket_requests.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/app/identity/identity.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/moderation/moderation_send.h"
#include "src/ui/chat_messages_api/moderation/services_directory.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::api {

namespace {

constexpr std::string_view kReplySignedOut = "You need to be signed in to reply.";
constexpr std::string_view kReplyUnreachable =
    "Couldn't send your reply. Check your connection and try again.";
constexpr std::string_view kReplyRefused = "Couldn't send your reply. Please try again.";

using Query = std::vector<std::pair<std::string, std::string>>;

// The decoded answer of a GET under the ticket base. No directory reads as
// the service being out of reach.
template <typename Record>
veltra::Task<std::expected<Record, ApiError>> get_ticket_record(std::string suffix, Query query) {
  std::optional<std::string> token = auth_token();
  if (!token) co_return std::unexpected(ApiError::of(ApiError::Kind::SignedOut));
  auto base = co_await ticket_base_url();
  if (!base) co_return std::unexpected(ApiError::of(ApiError::Kind::Network));
  auto answer = co_await send_with_bearer(get_call(*base + suffix + form_query(query)), *token);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  auto body = accept_answer(std::move(*answer), Gate::Skip);
  if (!body) co_return std::unexpected(std::move(body.error()));
  co_return decode_record<Record>(*body);
}

}  // namespace

veltra::Task<std::expected<wire::TicketListResponse, ApiError>> fetch_my_tickets(
    std::optional<TicketListCursor> cursor) {
  Query query{{"app", "chat"}, {"limit", "100"}};
  if (cursor && cursor->before_activity_ms > 0 && cursor->before_ticket_id > 0) {
    query.emplace_back("before_activity_ms", fmt::format("{}", cursor->before_activity_ms));
    query.emplace_back("before_ticket_id", fmt::format("{}", cursor->before_ticket_id));
  }
  return get_ticket_record<wire::TicketListResponse>("/mine", std::move(query));
}

veltra::Task<std::expected<wire::TicketThreadResponse, ApiError>> fetch_ticket_messages(
    std::int64_t ticket_id, std::optional<std::int64_t> before_message_id) {
  Query query{{"limit", "100"}};
  if (before_message_id && *before_message_id >= 1) {
    query.emplace_back("before_message_id", fmt::format("{}", *before_message_id));
  }
  return get_ticket_record<wire::TicketThreadResponse>(fmt::format("/{}", ticket_id), std::move(query));
}

veltra::Task<std::expected<std::uint64_t, std::string>> reply_to_ticket(
    std::int64_t ticket_id, std::string text, std::vector<wire::TicketAttachment> attachments) {
  std::optional<std::string> token = auth_token();
  if (!token) co_return std::unexpected(std::string(kReplySignedOut));
  auto base = co_await ticket_base_url();
  if (!base) co_return std::unexpected(std::string(kReplyUnreachable));

  wire::TicketReplyRequest request;
  request.set_body(std::move(text));
  for (auto& attachment : attachments) *request.add_attachments() = std::move(attachment);
  auto answer = co_await send_with_bearer(
      protobuf_call(HttpMethod::Post, fmt::format("{}/{}/reply", *base, ticket_id), request), *token);
  if (!answer) {
    co_return std::unexpected(
        std::string(answer.error().kind == ApiError::Kind::Network ? kReplyUnreachable : kReplyRefused));
  }
  auto body = accept_answer(std::move(*answer), Gate::Skip);
  if (!body) co_return std::unexpected(std::string(kReplyRefused));
  auto result = decode_record<wire::TicketReplyResponse>(*body);
  if (!result || !result->ok()) co_return std::unexpected(std::string(kReplyRefused));
  co_return result->message_id();
}

std::optional<std::string> my_tickets_cache_key() {
  auto account = identity::signed_in_account_id();
  if (!account) return std::nullopt;
  return "app.chat.my_tickets." + *account;
}

}  // namespace tavik::api
