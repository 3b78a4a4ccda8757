#pragma once
// ChatRow: one chat of the home chat list: avatar, title line (name,
// secondary label, group badge, "Locked" tag, pin mark, time) and preview
// line. It looks up the pinned state, the lock mark, the picture and the
// secondary label itself; its gestures are row_gestures.h's. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_list/chat_row/row_gestures.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_row {

struct ProfileTarget {
  std::string name;
  std::string second;
  bool online = false;
  std::uint64_t account = 0;
  bool operator==(const ProfileTarget&) const = default;
};

struct ChatRowProps {
  std::string chat_id;  // "self" is the notes chat
  std::string name;
  std::string preview;
  std::string time_label;
  // The instant time_label is the age of (Unix seconds): the time moves on
  // with it while the row is shown (row_time.h). 0: time_label as it is.
  std::int64_t time_at = 0;
  // Group rows only: when not empty, the tappable group avatar shows it.
  std::string avatar_text;
  veltra::Callback<std::string, std::string> on_open_chat;   // (chat id, name)
  veltra::Callback<std::string, std::string> on_open_group;  // (chat id, name)
  veltra::Callback<ProfileTarget> on_open_profile;
  RowGestures gestures;
  veltra::Callback<std::string, std::string, std::string> on_group_avatar;  // (chat id, name, avatar text)
  std::uint64_t peer_account = 0;
  std::uint32_t unread = 0;
  bool online = false;
  bool pinned = false;  // pinned when no override says otherwise
  bool is_group = false;
  bool operator==(const ChatRowProps&) const = default;
};

// Every row is this tall (its avatar and its two one-line texts), so a long
// list knows where each row lies before it draws any.
inline constexpr double kChatRowHeightPx = 64;

// The rules of the row parts' classes; whoever lists rows puts it in the page
// once (as a style element).
extern const std::string_view kChatRowStyleSheet;

veltra::Element ChatRow(const ChatRowProps& props);

}  // namespace tavik::chat_row
