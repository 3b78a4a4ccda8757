#pragma once
// The Home chat's New Group and Join Group dialogs, and their looks as pure
// functions. The actions behind their controls are new_chat_actions.h.
// Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "src/ui/chat_view/home_menu/home_menu.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::home_menu {

inline constexpr std::string_view kNewGroupPhotoHint = "Tap to add group photo (optional)";

// "Create Group": enabled while the trimmed name is not empty.
bool create_group_enabled(std::string_view name);
// "Join": enabled while the trimmed input is not empty and no join runs.
bool join_enabled(std::string_view input, bool in_flight);
std::string_view join_button_label(bool in_flight);
// The style of a dialog's main button, enabled or not.
std::string dialog_main_button_style(bool enabled);
// "{code points}/{max}".
std::string field_counter(std::string_view text, std::size_t max);

}  // namespace tavik::chat_view::home_menu
