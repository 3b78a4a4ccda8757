#pragma once
// Opening a conversation. A group opens on its channel list unless moderation
// locked it; a direct message opens at once, and a provisional one is
// resolved in the background: the open screen then moves to the confirmed
// room, or the user is told it could not be opened and taken home. Opening
// never waits. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_open {

using ScreenSignal = veltra::Signal<app::AppScreen>;

// What the caller's `Chat` screen carries that opening passes through.
struct ChatCarry {
  std::optional<std::uint64_t> focus_message_id;
  std::optional<std::pair<std::string, std::string>> group;  // group id first
  bool reply_to_focus = false;                               // the reply bar on the focus message
};

// A locked group shows the group-lock notice and leaves the screen alone;
// otherwise the group's channel list.
void open_chat(ScreenSignal screen, std::string chat_id, std::string title, bool flag_a, bool flag_b);

// From the shell, scrolled to `focus_message_id` when given; nothing in Law
// Enforcement mode.
void open_chat_by_id(ScreenSignal screen, std::string chat_id, std::string title, std::uint8_t return_tab,
                     std::optional<std::uint64_t> focus_message_id = std::nullopt,
                     bool reply_to_focus = false);

void open_dm_chat(ScreenSignal screen, std::string chat_id, std::string title, ChatCarry carry,
                  std::uint8_t return_tab);

// Set just before open_dm_chat by a caller that wants the resolved chat's
// start method recorded; the next open_dm_chat consumes it.
void set_dm_start_method_flag();

}  // namespace tavik::chat_open
