#pragma once
// How the user found each contact: account id -> route text ("chats_list",
// "group:<id>", ...), stored under "app.contacts.contact_sources". The user-
// state push carries the map; a caller that added a record schedules it.
// Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::contacts {

inline constexpr std::string_view kContactSourcesKey = "app.contacts.contact_sources";

using ContactSources = std::map<std::string, std::string, std::less<>>;

// The whole stored map; absent or undecodable reads as empty.
ContactSources load_contact_sources();
// Stores the whole map.
void save_contact_sources(const ContactSources& sources);

// Records the route when the account has none yet (the first record wins).
// True when a record was added.
bool record_contact_source(std::string_view account_id, std::string_view route);

// The recorded route of the account, or none.
std::optional<std::string> contact_source_for(std::string_view account_id);

}  // namespace tavik::contacts
