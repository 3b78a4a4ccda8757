/*
 * Each task here awaits outside work first and touches shared state only afterwards. The two
 * switches run alike: check switch_sendable, send the request, then settle the local group state
 * from the answer or from the caller's previous value. They settle differently, since the link
 * switch writes its result in both cases while searchability hands a good answer to the revision
 * gate and writes directly only on failure. Copying a link goes from slug to clipboard, then
 * raises a flag that a session task lowers.
 */
#include "src/ui/chat_view/group_info/group_settings_tasks.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_switches.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/media_upload/staged_attachments.h"
#include "src/ui/state/group_config_sync/channel_access_refresh.h"
#include "src/ui/state/group_config_sync/group_profile.h"
#include "src/ui/state/group_lifecycle/group_searchability.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/clipboard.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::chat_view::group_info {

namespace {

bool group_row_known(std::string_view group_id) {
  for (const auto& row : groups_api::USER_GROUPS.peek()) {
    if (row.id() == group_id) return true;
  }
  return false;
}

// Whether a switch may be sent at all: no inspection, and a session.
bool switch_sendable() { return !le_mode::is_le_inspecting() && api::auth_token().has_value(); }

}  // namespace

std::string group_link_text(std::string_view group_id) {
  const std::string slug = groups_api::group_url_slug_of(group_id).second;
  // A slug of nothing but white space counts as none, so no caller gets a link ending in a bare
  // "/g/".
  if (models::trim_white_space(slug).empty()) return {};
  return fmt::format("{}/g/{}", config::app_config().web_front.host, slug);
}

// The strings are taken by value because the coroutine must own them across its co_await; a view
// could dangle by then.
veltra::Task<void> change_group_photo(std::string group_id, std::string input_id,
                                      veltra::Signal<std::string> preview) {
  media_upload::StagedFiles staged = co_await media_upload::stage_picked_image(std::move(input_id));
  if (!staged) {
    if (staged.error() == "cancelled") co_return;
    veltra::log::logger("chat_view")->warn("group photo queue failed (IDB unavailable): {}", staged.error());
    toast::show_toast(kGroupPhotoFailedText);
    co_return;
  }
  if (staged->empty()) co_return;
  const media_upload::PendingAttachment& item = staged->front();
  // The view may have closed while the picker was open, so the preview is checked after the await.
  // The marker below is set either way, so a closed view doesn't lose the picture.
  if (item.preview_url && preview.alive()) preview.set(*item.preview_url);
  pending_avatar_marker(item.id, "group-photo:" + group_id);
}

bool copy_group_link(std::string_view code) {
  if (models::trim_white_space(code).empty()) return false;
  veltra::copy_text(fmt::format("https://{}/g/{}", config::app_config().web_front.host, code));
  return true;
}

void copy_group_link_of(std::string_view group_id, const veltra::Signal<bool>& copied) {
  if (!copy_group_link(groups_api::group_url_slug_of(group_id).second)) {
    toast::show_toast("Group link is being prepared\u2026");
    return;
  }
  copied.set(true);
  identity::spawn_for_session(clear_transient_flag(copied));
}

veltra::Task<void> clear_transient_flag(veltra::Signal<bool> flag) {
  co_await veltra::sleep(kTransientFlagTime.count());
  if (flag.alive()) flag.set(false);
}

veltra::Task<void> set_group_link_enabled(std::string group_id, bool wanted, bool previous) {
  const std::string group = models::trimmed(group_id);
  // Stays empty both when nothing was sent and when the request failed, so both take the same way
  // back. With wanted true and previous false, a failed request writes false.
  std::optional<bool> answered;
  if (switch_sendable()) {
    auto answer = co_await groups_api::patch_group_link_enabled(group, wanted);
    if (answer) answered = *answer;
  }
  group_config_sync::set_local_group_link_enabled(group, groups_api::switch_value_after(answered, previous));
  if (!answered) toast::show_toast(kGroupLinkFailedText);
}

veltra::Task<void> set_group_searchable(std::string group_id, bool wanted, bool previous) {
  if (switch_sendable()) {
    auto answer = co_await groups_api::patch_group_searchable(group_id, wanted);
    if (answer) {
      if (group_lifecycle::apply_group_changed(group_id, answer->searchable, answer->pending,
                                               answer->searchability_revision)) {
        group_config_sync::refresh_channel_access(group_id);
      } else {
        // A refused revision leaves what the gate holds; the flag is read
        // again from there.
        (void)groups_api::group_open_flag(group_id);
      }
      // A refused revision still counts as an answer: no previous value is restored and no toast
      // appears.
      co_return;
    }
  }
  // The group may have left the list during the request; then there is no row to restore and
  // nothing to tell.
  if (group_row_known(group_id)) {
    groups_api::set_group_record_searchable(group_id, previous);
    toast::show_toast(kSearchableFailedText);
  }
}

}  // namespace tavik::chat_view::group_info
