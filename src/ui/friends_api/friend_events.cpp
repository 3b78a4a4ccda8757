#include "src/ui/friends_api/friend_events.h"

namespace tavik::friends_api {

std::optional<std::vector<ui_flags::FriendEvent>> parse_friend_events(std::string_view /*json_text*/) {
  return std::nullopt;
}

veltra::Task<std::expected<std::vector<ui_flags::FriendEvent>, api::ApiError>> fetch_friend_events(
    std::uint32_t /*limit*/, std::optional<std::string> /*before*/) {
  co_return std::unexpected(api::ApiError{});
}

}  // namespace tavik::friends_api
