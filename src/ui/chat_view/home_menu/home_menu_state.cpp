/*
 * Builds the signal bundle that the Home dialogs share and runs the two effects that keep it
 * current. The dial-code row starts from the stored pick, and the first effect moves it to the
 * home country only while no pick is marked. The second passes the Add Friend query to the people
 * search.
 */
#include "src/ui/chat_view/home_menu/home_menu_state.h"

#include "src/ui/chat_list/chat_list_stores/home_country.h"
#include "src/ui/chat_view/home_menu/user_search_task.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::home_menu {

HomeMenuState use_home_menu_state() {
  HomeMenuState s;
  // No stored pick gives row 0 with dial_picked false, so the country effect may still move the
  // row; a stored pick of 12 gives row 12 and true, which shuts that effect out.
  const std::optional<std::uint32_t> picked = ADD_FRIEND_DIAL_PICK.peek();
  s.dial_index = veltra::use_signal(picked.value_or(0));
  s.dial_picked = veltra::use_signal(picked.has_value());
  s.new_group_name = veltra::use_signal(std::string());
  s.new_group_bio = veltra::use_signal(std::string());
  s.new_group_photo = veltra::use_signal(std::optional<std::string>());
  s.new_group_staged = veltra::use_signal(std::optional<media_upload::PendingAttachment>());
  s.join_code_input = veltra::use_signal(std::string());
  s.join_error = veltra::use_signal(std::string());
  s.join_in_flight = veltra::use_signal(false);
  s.add_friend_query = veltra::use_signal(std::string());
  s.add_friend_error = veltra::use_signal(std::string());
  s.dial_picker_open = veltra::use_signal(false);
  s.dial_picker_query = veltra::use_signal(std::string());
  s.user_search_generation = veltra::use_signal(std::uint64_t{0});
  s.user_search_results = veltra::use_signal(UserSearchHits());
  return s;
}

void use_home_menu_effects(const HomeMenuState& s, void (*trace)(std::string_view)) {
  veltra::use_effect([s, trace] {
    if (trace) trace("default dial country");
    const auto home = chat_list::HOME_COUNTRY_INDEX.read();
    if (home && !s.dial_picked.read()) s.dial_index.set(*home);
  });
  veltra::use_effect([s, trace] {
    if (trace) trace("user search");
    start_user_search(s, s.add_friend_query.read());
  });
}

}  // namespace tavik::chat_view::home_menu
