#pragma once
// The chat header's pure looks: the group channel line, whether calls may
// start, and the entries of the gear's "Chat options" menu for each kind of
// chat, with their labels and enabled states. Everything here is computed
// from plain facts, so the tables of cases need no screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::chat_view {

// The text after "#" in a group channel's header line, or none when no line
// is built: only for a group whose `group_name` is set and differs from
// `title`. The channel's cached name (`channel_name`, none when the group's
// list has no record of the chat) stands, unless blank: then the title.
// "welcome-lobby" reads "Welcome Lobby", then every space becomes "-".
std::optional<std::string> channel_line_name(bool is_group, std::string_view group_name,
                                             std::string_view title,
                                             const std::optional<std::string>& channel_name);

// Calls are off while a DM still carries its origin record, and in a group
// channel the user may not post in.
bool calls_disabled(bool is_group, bool has_origin_record, std::uint8_t post_kind);

enum class ChatOption {
  Call,
  VideoCall,
  Search,
  ChangeName,
  ViewContact,
  Block,
  AutoArchive,
  Download,
  CancelDownload,
  Report,
  Critical,
  PushMute,
};

struct ChatOptionFacts {
  bool is_group = false;
  bool own_notes = false;  // the own notes chat: nobody else to call, see, block or report
  bool has_peer = false;   // the DM's counterpart account is known
  bool peer_blocked = false;
  bool critical_allowed = false;
  bool push_muted = false;
  bool calls_disabled = false;
  // The messages collected while an export of this chat runs; none otherwise.
  std::optional<std::uint64_t> export_collected;
  // An export of this chat is stored (running, waiting or failed), and it failed.
  bool export_stored = false;
  bool export_failed = false;
};

struct ChatOptionRow {
  ChatOption option = ChatOption::Call;
  std::string label;
  bool enabled = true;
  // The icon is drawn in the "on" colour (a blocked peer, critical messages allowed).
  bool icon_on = false;
  bool operator==(const ChatOptionRow&) const = default;
};

// The menu's rows in order. A group gets no contact entries, no download and
// no report (a group has no peer to report; messages are reported from the
// message menu); critical messages need a known peer. The own notes keep
// only what is about the chat itself: Search, Auto Archive, Download and
// the push entry.
std::vector<ChatOptionRow> chat_option_rows(const ChatOptionFacts& facts);

// The three entries of the Home chat's "+" menu, in order.
inline constexpr std::string_view kNewChatLabels[] = {"Add Friend", "New Group", "Join Group"};

}  // namespace tavik::chat_view
