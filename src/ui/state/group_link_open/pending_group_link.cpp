/*
 * Joins a group by its link and opens its chat. The stored pending link goes after a success or a
 * refusal but stays after a Failed error, so the link can be tried again.
 */
#include "src/ui/state/group_link_open/pending_group_link.h"

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/toast/toast.h"

namespace tavik::group_link_open {

void clear_pending_group_link_slug(std::string_view slug) {
  // The comparison protects a different link stored while the join was awaited.
  if (local_store::get_string_value(kPendingGroupLinkSlugKey).value_or(std::string()) == slug)
    app_client_store::remove_value(kPendingGroupLinkSlugKey);
}

veltra::Task<void> join_group_link_task(std::string slug, chat_open::ScreenSignal screen) {
  // Passed as a copy, since the slug is needed again after the await.
  auto joined = co_await group_lifecycle::join_group_by_link(slug);
  if (!joined) {
    if (joined.error().kind == groups_api::JoinGroupLinkError::Kind::Failed) {
      toast::show_toast("Couldn’t open this group link. Try again when connected.");
      co_return;
    }
    clear_pending_group_link_slug(slug);
    // The trimmed form only decides whether there is anything to show; the toast gets the message
    // unchanged.
    const std::string_view message = models::trim_white_space(joined.error().message);
    toast::show_toast(message.empty() ? "This group link can’t be joined." : joined.error().message);
    co_return;
  }
  clear_pending_group_link_slug(slug);
  chat_open::open_chat(screen, joined->group_id, joined->name, false, false);
}

}  // namespace tavik::group_link_open
