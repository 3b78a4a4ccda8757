/*
 * Turns plain facts about a chat into what its header shows, with no state of its own and no calls
 * to the server. The channel line and the calls rule are each worked out from their arguments. The
 * menu builder takes the calls result as a ready fact, so a caller works that out first and passes
 * it in. Row order is push order.
 */
#include "src/ui/chat_view/mod/header_look.h"

#include <algorithm>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"

namespace tavik::chat_view {

std::optional<std::string> channel_line_name(bool is_group, std::string_view group_name,
                                             std::string_view title,
                                             const std::optional<std::string>& channel_name) {
  if (!is_group || group_name.empty() || title == group_name) return std::nullopt;
  // A cached name of "  " trims to nothing, so the title is used; a name with real text is kept
  // untrimmed.
  std::string name =
      channel_name && !models::trim_white_space(*channel_name).empty() ? *channel_name : std::string(title);
  // The display name comes before the dashes: "welcome-lobby" gives "Welcome Lobby", then
  // "Welcome-Lobby".
  name = chat_list::channel_display_name(name);
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

bool calls_disabled(bool is_group, bool has_origin_record, std::uint8_t post_kind) {
  return has_origin_record || (is_group && post_kind != 0);
}

std::vector<ChatOptionRow> chat_option_rows(const ChatOptionFacts& f) {
  std::vector<ChatOptionRow> rows;
  const bool someone_else = !f.own_notes;
  if (someone_else) {
    // Disabled call rows stay in the menu, so a tap can still tell why.
    rows.push_back({ChatOption::Call, "Call", !f.calls_disabled});
    rows.push_back({ChatOption::VideoCall, "Video Call", !f.calls_disabled});
  }
  rows.push_back({ChatOption::Search, "Search"});
  if (f.is_group) rows.push_back({ChatOption::ChangeName, "Change name"});
  if (!f.is_group && someone_else) {
    rows.push_back({ChatOption::ViewContact, "View contact"});
    rows.push_back({.option = ChatOption::Block,
                    .label = f.peer_blocked ? "Unblock user" : "Block user",
                    .icon_on = f.peer_blocked});
  }
  rows.push_back({ChatOption::AutoArchive, "Move to Auto Archive"});
  if (!f.is_group) {
    // A running count wins over a stored failure, so a retry shows its progress.
    rows.push_back({ChatOption::Download,
                    f.export_collected ? fmt::format("Downloading\u2026 ({} messages)", *f.export_collected)
                    : f.export_failed  ? std::string("Download failed: try again")
                                       : std::string("Download")});
    if (f.export_stored) rows.push_back({ChatOption::CancelDownload, "Cancel download"});
    if (someone_else) rows.push_back({ChatOption::Report, "Report Message"});
  }
  if (!f.is_group && someone_else && f.has_peer) {
    rows.push_back({.option = ChatOption::Critical,
                    .label = f.critical_allowed ? "Critical messages: On" : "Allow critical messages",
                    .icon_on = f.critical_allowed});
  }
  rows.push_back(
      {ChatOption::PushMute, f.push_muted ? "Unmute push notifications" : "Mute push notifications"});
  return rows;
}

}  // namespace tavik::chat_view
