/*
 * Compares and copies screens that hold another screen through a shared pointer, following the
 * pointer to the nested value where the default operations would stop at the pointer.
 */
#include "src/ui/state/app_screen/app_screen.h"

namespace tavik::app {

namespace screens {

// The pointer comparison settles a shared screen and two nulls; one null makes the contacts
// differ; two separate screens are compared by value, recursively.
bool Contact::operator==(const Contact& other) const {
  const bool same_return = return_screen == other.return_screen ||
                           (return_screen && other.return_screen && *return_screen == *other.return_screen);
  return same_return && account_id == other.account_id && display_name == other.display_name &&
         text_a == other.text_a && text_b == other.text_b && text_c == other.text_c &&
         group_id == other.group_id && number == other.number && byte == other.byte;
}

}  // namespace screens

AppScreen clone_screen_state(const AppScreen& screen) {
  // This copy still shares its nested screen with the original until a branch below replaces the
  // pointer. The recursion ends at a screen whose pointer is null.
  AppScreen copy = screen;
  if (auto* contact = std::get_if<screens::Contact>(&copy.kind); contact && contact->return_screen) {
    contact->return_screen = std::make_shared<const AppScreen>(clone_screen_state(*contact->return_screen));
  }
  if (auto* chat = std::get_if<screens::Chat>(&copy.kind); chat && chat->back_to) {
    chat->back_to = std::make_shared<const AppScreen>(clone_screen_state(*chat->back_to));
  }
  return copy;
}

}  // namespace tavik::app
