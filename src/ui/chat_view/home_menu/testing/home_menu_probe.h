#pragma once
// Tests only: the Home menu's real state, effects and dialogs over a probe
// that keeps the state of its last render for the test to read and write,
// as the chat view holds them for "home". Fixtures reset `probed_menu` as
// their test ends, so no test reads the state another left.

#include <optional>
#include <string>

#include "src/ui/chat_view/home_menu/add_friend_dialog.h"
#include "src/ui/chat_view/home_menu/home_menu_state.h"
#include "src/ui/chat_view/home_menu/new_chat_dialogs.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::home_menu::testing {

inline std::optional<HomeMenuState> probed_menu;

struct HomeMenuProbeProps {
  veltra::Callback<std::string, std::string> open_chat;
  bool operator==(const HomeMenuProbeProps&) const = default;
};

inline veltra::Element HomeMenuProbe(const HomeMenuProbeProps& p) {
  const HomeMenuState s = use_home_menu_state();
  use_home_menu_effects(s);
  probed_menu = s;
  return veltra::fragment(
      {add_friend_dialog(true, s, p.open_chat), new_group_dialog(true, s), join_group_dialog(true, s)});
}

}  // namespace tavik::chat_view::home_menu::testing
