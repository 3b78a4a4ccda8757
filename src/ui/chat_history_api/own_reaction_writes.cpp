/*
 * Adding a reaction and taking it back send the same JSON body to one path; the HTTP method alone
 * tells them apart, POST or DELETE. Nothing is queued or retried at this level: the outcome goes
 * to whoever awaits the task.
 */
#include "src/ui/chat_history_api/own_reaction_writes.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::api {

namespace {

constexpr const char* kReactionsPath = "/v1/me/reactions";

// The id goes in as an unsigned 64-bit number, not as text, so ids above the signed range are
// written with all their digits.
nlohmann::json reaction_write_body(const std::string& chat_id, std::uint64_t message_id,
                                   const std::string& emoji) {
  return {{"chat_id", chat_id}, {"message_snowflake", message_id}, {"emoji", emoji}};
}

// The strings are taken by value so that they live in the coroutine's frame until the body is
// built from them.
veltra::Task<std::expected<void, ApiError>> send_reaction_write(HttpMethod method, std::string chat_id,
                                                                std::uint64_t message_id, std::string emoji) {
  co_return co_await send_for_status(
      json_call(method, api_url(kReactionsPath), reaction_write_body(chat_id, message_id, emoji)),
      ObserveSend::Yes);
}

}  // namespace

veltra::Task<std::expected<void, ApiError>> send_reaction_add(std::string chat_id, std::uint64_t message_id,
                                                              std::string emoji) {
  return send_reaction_write(HttpMethod::Post, std::move(chat_id), message_id, std::move(emoji));
}

veltra::Task<std::expected<void, ApiError>> send_reaction_remove(std::string chat_id,
                                                                 std::uint64_t message_id,
                                                                 std::string emoji) {
  return send_reaction_write(HttpMethod::Delete, std::move(chat_id), message_id, std::move(emoji));
}

}  // namespace tavik::api
