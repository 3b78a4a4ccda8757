/*
 * Creates the signals behind the menu and its sheets, all starting shut or empty. The calls must
 * run in the same order on every render, so none may be made conditional.
 */
#include "src/ui/chat_view/message_menu/message_menu_state.h"

#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {

MessageMenuState use_message_menu_state() {
  MessageMenuState s;
  // Starts at -1 because 0 would count as an open menu.
  s.menu_target = veltra::use_signal(std::int32_t{-1});
  s.reactions_target = veltra::use_signal(std::optional<ReactionsTarget>());
  s.reactions_tab = veltra::use_signal(std::uint32_t{0});
  s.forward_request = veltra::use_signal(std::optional<ForwardRequest>());
  s.forward_picks = veltra::use_signal(std::optional<std::vector<ForwardPick>>());
  s.forward_expanded = veltra::use_signal(std::optional<std::string>());
  s.forward_loads = veltra::use_signal(std::set<std::string>());
  s.forward_notice = veltra::use_signal(std::optional<std::string>());
  return s;
}

}  // namespace tavik::chat_view
