#pragma once
// ContactsList: the Settings tab's screen of the user's people. A top bar
// and four segments (CONTACTS_TAB): Settings (the settings screen,
// embedded), Friend List (accepted friends with presence and tags, filtered
// by tag; a row opens the contact card), Nearby (gender, birthday and the
// Visible switch with its requirements, expiry and location probe) and Phone
// (the address-book contacts saved to the account: search, Message,
// Invite, each number's name history, and the Fetch from the address book).
// On mount it runs the Nearby expiry, lists the saved contacts and asks the
// friends' presence (again whenever ACCEPTED_FRIENDS changes). Main thread
// only.

#include <cstdint>
#include <string>

#include "src/ui/settings/screen/settings_screen.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::contacts_list {

// 0 Settings, 1 Friend List, 2 Nearby, 3 Phone. Other screens may set it
// before opening this one.
inline veltra::GlobalSignal<std::uint8_t> CONTACTS_TAB{[]() -> std::uint8_t { return 0; }};

struct ContactsListProps {
  settings::SettingsScreenProps settings;
  veltra::Callback<> on_back;
  veltra::Callback<std::string, std::string> open_contact;  // (account id, display name)
  veltra::Callback<std::string, std::string> open_chat;     // (chat id, title)
  bool operator==(const ContactsListProps&) const = default;
};

// The root carries the id "screen-contacts".
veltra::Element ContactsList(const ContactsListProps& props);

}  // namespace tavik::contacts_list
