/*
 * Each handler is a thin step: opening and closing write the `invite_group` signal, whose group id
 * keeps the sheet up and whose nullopt shuts it, while adding a friend and copying the link go on
 * to the shared member and settings tasks.
 */
#include "src/ui/chat_view/mod/invite_handlers.h"

#include <optional>
#include <string>

#include "src/ui/chat_view/mod/group_settings_tasks.h"
#include "src/ui/chat_view/mod/member_tasks.h"

namespace tavik::chat_view {

void on_invite_open(const ChatViewState& s, std::string_view group_id) {
  s.invite_group.set(std::string(group_id));
}

void on_invite_close(const ChatViewState& s) { s.invite_group.set(std::nullopt); }

void on_invite_row(std::string_view group_id, std::string_view account_id, std::string_view display_name,
                   bool in_group) {
  // A row already flagged as a member starts no add.
  if (in_group) return;
  on_invite_add_tap(group_id, account_id, display_name);
}

void on_invite_copy_link(const ChatViewState& s, std::string_view group_id) {
  s.invite_group.set(std::nullopt);
  copy_group_link_of(group_id, s.copied);
}

}  // namespace tavik::chat_view
