/*
 * Builds the bundle of signals behind Group Info and registers the effects that keep it in step
 * with the shared group stores. The profile texts start from one display lookup, after which an
 * effect carries later changes of the stored bio into them. For a group created on this device,
 * one effect watches the pending-create mark and raises member_sync once the mark goes, and
 * another reads member_sync and spawns the sync. Both functions call hooks, so they have to run
 * unconditionally and in the same order on each render.
 */
#include "src/ui/chat_view/group_info/group_info_state.h"

#include <algorithm>

#include "src/models/white_space.h"
#include "src/ui/chat_view/group_info/group_info_handlers.h"
#include "src/ui/chat_view/group_info/member_tasks.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::group_info {

GroupInfoState use_group_info_state(const std::string& group_key) {
  GroupInfoState s;
  // One kept lookup seeds the six text signals below, so the shown texts and their edited copies
  // begin equal. A name of nothing but white space gives way to the group's landing: "  " with the
  // landing "welcome" starts as "welcome".
  const auto& display = veltra::use_hook([&] {
    groups_api::GroupDisplay shown = groups_api::lookup_group_display(group_key);
    if (models::trim_white_space(shown.name).empty()) shown.name = groups_api::group_landing_of(group_key);
    return shown;
  });
  s.group_name_text = veltra::use_signal([&] { return display.name; });
  s.group_id_text = veltra::use_signal([&] { return display.id; });
  s.group_bio_text = veltra::use_signal([&] { return display.description; });
  s.group_name_edit = veltra::use_signal([&] { return display.name; });
  s.group_id_edit = veltra::use_signal([&] { return display.id; });
  s.group_bio_edit = veltra::use_signal([&] { return display.description; });
  s.editing_field = veltra::use_signal(std::string());
  // The bio follows the group's row, which the service's record can fill
  // after the view opened; an open bio editor keeps what was typed.
  const auto stored_bio =
      veltra::use_memo([group_key] { return groups_api::lookup_group_display(group_key).description; });
  // Only the memo is read; the other signals are peeked, so typing or opening an editor does not
  // rerun this.
  veltra::use_effect([s, stored_bio] {
    const std::string bio = stored_bio.read();
    if (bio == s.group_bio_text.peek()) return;
    s.group_bio_text.set(bio);
    if (s.editing_field.peek() != kEditingBio) s.group_bio_edit.set(bio);
  });
  s.group_photo = veltra::use_signal([&] {
    const auto& photos = groups_api::GROUP_PHOTOS.peek();
    auto it = photos.find(group_key);
    return it == photos.end() ? std::string() : it->second;
  });
  s.mute_target = veltra::use_signal(std::optional<MemberTarget>());
  s.mute_duration = veltra::use_signal(std::uint8_t{0});
  s.kick_target = veltra::use_signal(std::optional<MemberTarget>());
  s.member_sync = veltra::use_signal(false);
  s.create_pending = veltra::use_signal(false);
  s.invite_group = veltra::use_signal(std::optional<std::string>());
  s.disband_open = veltra::use_signal(false);
  s.disband_text = veltra::use_signal(std::string());
  s.unagree_open = veltra::use_signal(false);
  s.group_terms_edit = veltra::use_signal(std::string());
  s.nickname_dialog_open = veltra::use_signal(false);
  s.nickname_text = veltra::use_signal(std::string());
  return s;
}

void use_group_info_effects(const GroupInfoState& s, bool is_group, const std::string& group_id,
                            void (*trace)(std::string_view)) {
  // The trace comes before the guard, so the effect is traced even in a chat where it then does
  // nothing.
  veltra::use_effect([is_group, group = group_id, trace] {
    if (trace) trace("group members load");
    if (!is_group || group.empty()) return;
    veltra::spawn([group]() -> veltra::Task<void> { co_await groups_api::list_group_members(group); });
  });
  veltra::use_effect([s, is_group, group = group_id, trace] {
    if (trace) trace("group create accepted");
    if (!is_group || group.empty()) return;
    // A missing mark alone cannot tell an accepted create from one that was never pending, so
    // create_pending remembers that the mark was seen.
    if (group_lifecycle::PENDING_LOCAL_GROUP_CREATES.read().contains(group)) {
      s.create_pending.set(true);
      return;
    }
    // Lowering the flag before going on makes each pending create count once.
    if (!s.create_pending.peek()) return;
    s.create_pending.set(false);
    // A mark cleared because the group was forgotten starts nothing.
    const auto& rows = groups_api::USER_GROUPS.peek();
    if (std::ranges::any_of(rows, [&](const wire::UserGroupRecord& row) { return row.id() == group; }))
      s.member_sync.set(true);
  });
  // member_sync is read first in the condition, which subscribes the effect even when the other
  // tests would end it.
  veltra::use_effect([s, is_group, group = group_id, trace] {
    if (trace) trace("group member sync");
    if (!s.member_sync.read() || !is_group || group.empty()) return;
    veltra::spawn([group] { return sync_group_members(group); });
  });
}

}  // namespace tavik::chat_view::group_info
