#pragma once
// The member a mute or kick dialog acts on. Kept apart from the dialogs so
// that what opens them (a message's menu) names the target without the
// dialogs themselves.

#include <string>

namespace tavik::chat_view::group_info {

// The group, the open channel (where the audit line goes), the member's name
// as the message shows it, and the reference the member resolves from (the
// sender's account id when the message carries one, else that name).
struct MemberTarget {
  std::string group_id;
  std::string chat_id;
  std::string member;
  std::string reference;
  bool operator==(const MemberTarget&) const = default;
};

}  // namespace tavik::chat_view::group_info
