#pragma once
// The gestures of the chat list's rows. Their state lives in the chat list,
// shared by every row, so that one row menu at most is open and a press on
// one row is never finished by another. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_row {

inline constexpr std::int64_t kLongPressMs = 500;
// A press that moves further than this, up or down, is no long press.
inline constexpr double kLongPressSlopPx = 15;

struct RowGestures {
  veltra::Signal<bool> pressing;
  veltra::Signal<bool> long_press_fired;  // the next tap is swallowed
  veltra::Signal<double> press_start_y;
  // Raised by every pointer-down: a long-press wait acts only for its own press.
  veltra::Signal<std::uint64_t> press_number;
  // The chat whose row menu is open.
  veltra::Signal<std::optional<std::string>> menu_chat;
  bool operator==(const RowGestures&) const = default;
};

// A tap: swallowed right after a long press or context menu, and while a
// row menu is open; else opens the group or the chat with (chat id, name).
void row_tap(const RowGestures& g, const std::string& chat_id, const std::string& name, bool is_group,
             const veltra::Callback<std::string, std::string>& on_open_group,
             const veltra::Callback<std::string, std::string>& on_open_chat);

// Starts a press and its long-press wait (a task of the current scope).
// During an inspection only the refusal toast shows.
void row_pointer_down(const RowGestures& g, const std::string& chat_id, double client_y);
void row_pointer_up(const RowGestures& g);
void row_pointer_move(const RowGestures& g, double client_y);
// A secondary click: opens the row menu at once (outside an inspection).
void row_context_menu(const RowGestures& g, const std::string& chat_id);

}  // namespace tavik::chat_row
