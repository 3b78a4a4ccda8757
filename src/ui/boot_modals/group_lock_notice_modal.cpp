/*
 * Words the group-lock message and shows it in a sheet while GROUP_LOCK_NOTICE holds a notice. The
 * same signal carries the appeal status, so an update from the appeal task renders the section
 * anew, and clearing it removes the sheet.
 */
#include "src/ui/boot_modals/group_lock_notice_modal.h"

#include <fmt/format.h>

#include <vector>

#include "src/models/white_space.h"
#include "src/ui/boot_modals/appeal_section.h"
#include "src/ui/boot_modals/appeal_tasks.h"
#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

std::string group_lock_text(std::string_view group_name, std::string_view group_handle) {
  const std::string_view name = models::trim_white_space(group_name);
  const std::string_view handle = models::trim_white_space(group_handle);
  // The name is tested first: a blank name gives the general sentence even with a handle, while
  // "Lamps" with "lamps" gives "Lamps (lamps) has been locked, please appeal."
  if (name.empty()) return "This group has been locked.";
  if (handle.empty()) return fmt::format("{} has been locked, please appeal.", name);
  return fmt::format("{} ({}) has been locked, please appeal.", name, handle);
}

veltra::Element GroupLockNoticeModal() {
  using namespace veltra::html;
  const auto& notice = ui_flags::GROUP_LOCK_NOTICE.read();
  if (!notice) return veltra::empty();
  auto close = [] { ui_flags::GROUP_LOCK_NOTICE.set(std::nullopt); };
  std::vector<veltra::Element> content;
  content.push_back(sheet_title("This group is locked"));
  content.push_back(div({style("font-size: 13px; line-height: 1.5; margin-bottom: 14px;")},
                        group_lock_text(notice->group_name, notice->group_handle)));
  // The task gets its own copy of the group id, as it may outlast both this render and the notice.
  content.push_back(appeal_section(notice->appeal, {}, [group_id = notice->group_id] {
    identity::spawn_for_session(
        [group_id]() -> veltra::Task<void> { co_await appeal_group_lock_notice(group_id); });
  }));
  content.push_back(got_it_button(close));
  return sheet_modal("group-lock-notice", kNoticeZ, close, std::move(content));
}

}  // namespace tavik::boot_modals
