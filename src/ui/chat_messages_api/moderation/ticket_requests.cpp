/*
 * Makes the support-ticket calls in two shapes: reads go through get_ticket_record and hand back
 * an ApiError, writes go through post_ticket_record and hand back the text the user sees. Both
 * look up the ticket base for the call, send with the bearer token and run accept_answer without
 * the gate. A write checks for sign-in first, then post_ticket_record may refuse it for the
 * inspection mode. What is left to each writer is to decode its own response and decide what an
 * odd 2xx answer means.
 */
#include "src/ui/chat_messages_api/moderation/ticket_requests.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/moderation/minutes_text.h"
#include "src/ui/chat_messages_api/moderation/moderation_send.h"
#include "src/ui/chat_messages_api/moderation/services_directory.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::api {

namespace {

// Each write has its own set of texts, and the tests compare several of them word for word.
// PostTexts holds views of them across awaits, so they must stay constants with static storage.
constexpr std::string_view kReplySignedOut = "You need to be signed in to reply.";
constexpr std::string_view kReplyUnreachable =
    "Couldn't send your reply. Check your connection and try again.";
constexpr std::string_view kReplyRefused = "Couldn't send your reply. Please try again.";
constexpr std::string_view kSubmitSignedOut = "You need to be signed in to open a ticket.";
constexpr std::string_view kSubmitUnreachable =
    "Couldn't reach support right now. Check your connection and try again.";
constexpr std::string_view kSubmitRefused = "Couldn't submit your ticket. Please try again.";
constexpr std::string_view kStatusSignedOut = "You need to be signed in to change this case.";
constexpr std::string_view kStatusUnreachable =
    "Couldn't change this case. Check your connection and try again.";
constexpr std::string_view kStatusRefused = "Couldn't change this case. Please try again.";
constexpr std::string_view kStatusUnreadable = "Couldn't read the updated case. Please try again.";

using Query = std::vector<std::pair<std::string, std::string>>;

// The decoded answer of a GET under the ticket base. No directory reads as
// the service being out of reach.
template <typename Record>
veltra::Task<std::expected<Record, ApiError>> get_ticket_record(std::string suffix, Query query) {
  // Read before the first await, so a signed-out user causes no traffic, not even the directory
  // lookup. The send then uses the token the call began with.
  std::optional<std::string> token = auth_token();
  if (!token) co_return std::unexpected(ApiError::of(ApiError::Kind::SignedOut));
  auto base = co_await ticket_base_url();
  if (!base) co_return std::unexpected(ApiError::of(ApiError::Kind::Network));
  auto answer = co_await send_with_bearer(get_call(*base + suffix + form_query(query)), *token);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  // A transport failure has already returned above. A status outside 200 to 299 becomes the error
  // here, so only accepted bodies reach decode_record.
  auto body = accept_answer(std::move(*answer), Gate::Skip);
  if (!body) co_return std::unexpected(std::move(body.error()));
  co_return decode_record<Record>(*body);
}

// What a POST under the ticket base shows when it fails.
struct PostTexts {
  std::string_view unreachable;  // no directory, or a transport failure
  std::string_view refused;      // a status outside 200 to 299
};

// The body of a 2xx answer to a protobuf POST under the ticket base, or the
// text to show. No response gate.
template <typename Record>
veltra::Task<std::expected<std::string, std::string>> post_ticket_record(std::string suffix, Record record,
                                                                         std::string token, PostTexts texts) {
  // Ahead of the directory lookup, so a refused write sends nothing at all. The check covers
  // replies, new tickets and status changes alike; the reads have none.
  if (le_mode::le_writes_refused()) co_return std::unexpected(std::string(le_mode::kLeModeRefusalText));
  auto base = co_await ticket_base_url();
  if (!base) co_return std::unexpected(std::string(texts.unreachable));
  auto answer = co_await send_with_bearer(protobuf_call(HttpMethod::Post, *base + suffix, record), token);
  if (!answer) {
    // Only the Network kind gets the text that asks the user to check the connection.
    co_return std::unexpected(
        std::string(answer.error().kind == ApiError::Kind::Network ? texts.unreachable : texts.refused));
  }
  // A 500 did arrive as an answer, so it passes the check above and fails here, with the refused
  // text.
  auto body = accept_answer(std::move(*answer), Gate::Skip);
  if (!body) co_return std::unexpected(std::string(texts.refused));
  co_return std::move(*body);
}

}  // namespace

veltra::Task<std::expected<wire::TicketListResponse, ApiError>> fetch_my_tickets(
    std::optional<TicketListCursor> cursor) {
  // The order of the pairs is their order in the URL, which the tests compare as text.
  Query query{{"app", "chat"}, {"limit", "100"}};
  // Activity times can tie, so the time alone cannot say where a page ended: both numbers go or
  // neither does. {31000, 31} adds before_activity_ms=31000 and before_ticket_id=31, while {9000,
  // 0} adds nothing.
  if (cursor && cursor->before_activity_ms > 0 && cursor->before_ticket_id > 0) {
    query.emplace_back("before_activity_ms", fmt::format("{}", cursor->before_activity_ms));
    query.emplace_back("before_ticket_id", fmt::format("{}", cursor->before_ticket_id));
  }
  return get_ticket_record<wire::TicketListResponse>("/mine", std::move(query));
}

veltra::Task<std::expected<wire::TicketThreadResponse, ApiError>> fetch_ticket_messages(
    std::int64_t ticket_id, std::optional<std::int64_t> before_message_id) {
  Query query{{"limit", "100"}};
  // 51 asks for the messages before 51. 0, which protobuf gives for an unset number, adds no
  // parameter.
  if (before_message_id && *before_message_id >= 1) {
    query.emplace_back("before_message_id", fmt::format("{}", *before_message_id));
  }
  return get_ticket_record<wire::TicketThreadResponse>(fmt::format("/{}", ticket_id), std::move(query));
}

veltra::Task<std::expected<std::uint64_t, std::string>> reply_to_ticket(
    std::int64_t ticket_id, std::string text, std::vector<wire::TicketAttachment> attachments) {
  std::optional<std::string> token = auth_token();
  if (!token) co_return std::unexpected(std::string(kReplySignedOut));
  wire::TicketReplyRequest request;
  request.set_body(std::move(text));
  for (auto& attachment : attachments) *request.add_attachments() = std::move(attachment);
  auto body = co_await post_ticket_record(fmt::format("/{}/reply", ticket_id), std::move(request), *token,
                                          {kReplyUnreachable, kReplyRefused});
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto result = decode_record<wire::TicketReplyResponse>(*body);
  // Undecodable, yet delivered: a failure shown here would invite a duplicate.
  if (!result) co_return 0;
  // Checked before the id is used: an answer with message_id 9 and ok false is still a failure.
  if (!result->ok()) co_return std::unexpected(std::string(kReplyRefused));
  co_return result->message_id();
}

veltra::Task<std::expected<void, std::string>> send_new_ticket(wire::TicketSubmitRequest request) {
  std::optional<std::string> token = auth_token();
  // Opening a ticket needs a known account id besides the token; a reply or a status change goes
  // by the token alone.
  if (!token || !identity::signed_in_account_id()) co_return std::unexpected(std::string(kSubmitSignedOut));
  // The empty suffix posts to the ticket base itself.
  auto body =
      co_await post_ticket_record("", std::move(request), *token, {kSubmitUnreachable, kSubmitRefused});
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto result = decode_record<wire::TicketSubmitResponse>(*body);
  // Takes out the undecodable answer first, so that the lines below may dereference result.
  if (!result || result->ok()) co_return std::expected<void, std::string>();
  if (result->cooldown()) {
    // Clamped before the cast: a negative wait such as -1 would otherwise become 2^64 - 1 and show
    // as an absurd number of minutes.
    const auto wait = static_cast<std::uint64_t>(std::max<std::int64_t>(result->retry_after_ms(), 0));
    co_return std::unexpected(
        fmt::format("You're opening tickets too fast. Try again in {}.", minutes_text(wait)));
  }
  co_return std::unexpected(std::string(kSubmitRefused));
}

veltra::Task<std::expected<wire::Ticket, std::string>> send_ticket_status(std::int64_t ticket_id,
                                                                          std::string status) {
  std::optional<std::string> token = auth_token();
  if (!token) co_return std::unexpected(std::string(kStatusSignedOut));
  wire::TicketStatusRequest request;
  request.set_status(std::move(status));
  auto body = co_await post_ticket_record(fmt::format("/{}/status", ticket_id), std::move(request), *token,
                                          {kStatusUnreachable, kStatusRefused});
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto result = decode_record<wire::TicketStatusResponse>(*body);
  // Unlike a reply, this fails when the answer does not decode, because the caller is promised the
  // updated ticket and there is none to give. The service may have changed the status all the
  // same.
  if (!result || !result->has_ticket()) co_return std::unexpected(std::string(kStatusUnreadable));
  co_return std::move(*result->mutable_ticket());
}

// The account id in the key keeps the cached lists of different accounts apart. It is read at call
// time, so a key held across a change of account still names the former one.
std::optional<std::string> my_tickets_cache_key() {
  auto account = identity::signed_in_account_id();
  if (!account) return std::nullopt;
  return "app.chat.my_tickets." + *account;
}

}  // namespace tavik::api
