#pragma once
// The group link waiting to be joined ("app.chat.pending_group_link_slug", a
// StringValue) and the task that joins it. Main thread only.

#include <string>
#include <string_view>

#include "src/ui/state/chat_open/chat_open.h"
#include "veltra/task.h"

namespace tavik::group_link_open {

inline constexpr std::string_view kPendingGroupLinkSlugKey = "app.chat.pending_group_link_slug";

// Removes the pending link only when it is still `slug`, so a newer link
// that arrived meanwhile is kept.
void clear_pending_group_link_slug(std::string_view slug);

// Joins the group and opens it on `screen`. A refusal drops the pending link
// and toasts the service's text; an unreachable service keeps it for the
// next start and toasts the connection text.
veltra::Task<void> join_group_link_task(std::string slug, chat_open::ScreenSignal screen);

}  // namespace tavik::group_link_open
