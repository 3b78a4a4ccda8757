#pragma once
// The group link waiting to be joined ("app.chat.pending_group_link_slug", a
// StringValue). Main thread only.

#include <string_view>

namespace tavik::friends_api {

inline constexpr std::string_view kPendingGroupLinkSlugKey = "app.chat.pending_group_link_slug";

// Removes the pending link only when it is still `slug`, so a newer link
// that arrived meanwhile is kept.
void clear_pending_group_link_slug(std::string_view slug);

}  // namespace tavik::friends_api
