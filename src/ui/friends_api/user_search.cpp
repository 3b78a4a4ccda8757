/*
 * Builds the people-search request and awaits its protobuf answer; the path helper encodes the
 * query and clamps the limit, so callers may pass both raw.
 */
#include "src/ui/friends_api/user_search.h"

#include <algorithm>
#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::friends_api {

std::uint32_t clamp_search_limit(std::uint32_t limit) {
  return std::clamp<std::uint32_t>(limit, 1, kUserSearchMaxLimit);
}

std::string user_search_path(std::string_view query, std::uint32_t limit) {
  return "/v1/users/search?q=" + api::encode_uri_component(query) +
         "&limit=" + std::to_string(clamp_search_limit(limit));
}

// The query is taken by value, so the coroutine frame holds its own copy whenever the body runs.
veltra::Task<std::expected<wire::UserSearchResponse, api::ApiError>> search_users(std::string query,
                                                                                  std::uint32_t limit) {
  co_return co_await api::fetch_record<wire::UserSearchResponse>(
      api::get_call(api::api_url(user_search_path(query, limit))), api::ObserveSend::Yes);
}

}  // namespace tavik::friends_api
