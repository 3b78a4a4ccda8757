#include "src/ui/chat_view/mod/info_panel_handlers.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_view/mod/group_settings_tasks.h"
#include "src/ui/chat_view/mod/member_tasks.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

void on_info_search_input(const ChatViewState& s, std::string_view text) {
  s.info_search_query.set(std::string(text));
}

void on_info_search_clear(const ChatViewState& s) { s.info_search_query.set(std::string()); }

void on_filter_toggle(const ChatViewState& s) { s.filter_menu_open.set(!s.filter_menu_open.peek()); }

void on_filter_close(const ChatViewState& s) { s.filter_menu_open.set(false); }

void on_info_tab(const ChatViewState& s, std::uint8_t index) { s.info_tab.set(index); }

void on_info_back(const ChatViewProps& p, const ChatViewState& s) {
  if (p.open_group_info) {
    p.callbacks.on_back();
    return;
  }
  s.group_info_open.set(false);
  s.info_search_query.set(std::string());
  s.search_all_channels.set(false);
}

void open_info_panel_from_picture(const ChatViewState& s) {
  s.info_tab.set(0);
  s.search_all_channels.set(true);
  s.info_search_query.set(std::string());
  s.group_info_open.set(true);
}

void open_info_panel_from_title(const ChatViewState& s) {
  s.info_tab.set(0);
  s.search_all_channels.set(false);
  s.group_info_open.set(true);
}

void open_info_panel_for_search(const ChatViewState& s) {
  s.info_search_query.set(std::string());
  s.group_info_open.set(true);
}

void on_load_more_members(const ChatViewState& s, std::string_view group_id) {
  if (s.members_loading.peek()) return;
  s.members_loading.set(true);
  veltra::spawn_detached(
      [loading = s.members_loading, group = std::string(group_id)]() -> veltra::Task<void> {
        co_await groups_api::load_more_group_members(group);
        if (loading.alive()) loading.set(false);
      });
}

void on_member_gear(const ChatViewState& s, std::string_view member_id, std::string_view display_name) {
  s.role_picker_target.set(member_role_picker::PickerTarget{.member_id = std::string(member_id),
                                                            .display_name = std::string(display_name)});
}

void on_member_contact(const veltra::Callback<std::string, std::string, std::string>& callback,
                       std::string_view account_id, std::string_view display_name,
                       std::string_view group_id) {
  const std::string account = models::trimmed(account_id);
  if (account.empty()) return;
  callback(account, std::string(display_name), std::string(group_id));
}

void on_invite_open(const ChatViewState& s, std::string_view group_id) {
  s.invite_group.set(std::string(group_id));
}

void on_invite_close(const ChatViewState& s) { s.invite_group.set(std::nullopt); }

void on_invite_row(std::string_view group_id, std::string_view account_id, std::string_view display_name,
                   bool in_group) {
  if (in_group) return;
  on_invite_add_tap(group_id, account_id, display_name);
}

void on_invite_copy_link(const ChatViewState& s, std::string_view group_id) {
  s.invite_group.set(std::nullopt);
  copy_group_link_of(group_id, s.copied);
}

}  // namespace tavik::chat_view
