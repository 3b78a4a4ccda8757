#pragma once
// How the user reached a contact card: a route text that is recorded for the
// account (first record wins) and gives the phrase the card shows. Computing
// a route writes nothing; the shell records it from an effect. Main thread
// only.

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/state/app_screen/app_screen.h"

namespace tavik::app {

struct ContactRoute {
  std::string route;
  // The route came from the card's return screen and is to be recorded;
  // an own profile and an already recorded route are not.
  bool to_record = false;
  bool operator==(const ContactRoute&) const = default;
};

// None for the system-message account, and when neither the return screen
// nor a recorded source names a route ("Contact unavailable").
std::optional<ContactRoute> contact_route(const screens::Contact& contact);

// The card's phrase for a route; none for a route it does not know.
std::optional<std::string> contact_route_phrase(std::string_view route);

}  // namespace tavik::app
