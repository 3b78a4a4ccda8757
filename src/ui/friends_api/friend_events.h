#pragma once
// The user's friend events (GET /v1/me/friend-events), newest first. Main
// thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/state/ui_flags/notice_records.h"
#include "veltra/task.h"

namespace tavik::friends_api {

inline constexpr std::uint32_t kFriendEventsPage = 50;

// None unless the text is a JSON array of event objects, each with a text
// `event_id` and an integer `event_ts_ms`; `actor_id`, `peer_id`, `kind` and
// `body` are texts when present.
std::optional<std::vector<ui_flags::FriendEvent>> parse_friend_events(std::string_view json_text);

// "/v1/me/friend-events?limit=N", and "&before=" the id (percent-encoded)
// for an older page. SignedOut without a request when no token is stored;
// MalformedResponse when the answer is no event list.
veltra::Task<std::expected<std::vector<ui_flags::FriendEvent>, api::ApiError>> fetch_friend_events(
    std::uint32_t limit, std::optional<std::string> before);

}  // namespace tavik::friends_api
