#pragma once
// The people search of the chat API: accounts matching a name, a user name
// or a phone number, in the server's order. Main thread only.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/friends_api/proto/user_search.pb.h"
#include "veltra/task.h"

namespace tavik::friends_api {

inline constexpr std::uint32_t kUserSearchMaxLimit = 50;

// The limit the request sends: 1 to 50 (0 becomes 1).
std::uint32_t clamp_search_limit(std::uint32_t limit);

// "/v1/users/search?q={query, URI-encoded}&limit={clamped limit}".
std::string user_search_path(std::string_view query, std::uint32_t limit);

// GET of that path; the answer is a protobuf UserSearchResponse. The outcome
// is observed by the send result, and a 403 passes the response gate.
veltra::Task<std::expected<wire::UserSearchResponse, api::ApiError>> search_users(std::string query,
                                                                                  std::uint32_t limit);

}  // namespace tavik::friends_api
