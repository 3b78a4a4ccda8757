#pragma once
// How the user found each contact: account id -> route text ("chats_list",
// "group:<id>", ...), kept in CONTACT_SOURCES and stored under
// "app.contacts.contact_sources". The user-state push carries the map;
// record_contact_source schedules it when it added a record. Main thread
// only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::contacts {

inline constexpr std::string_view kContactSourcesKey = "app.contacts.contact_sources";

using ContactSources = std::map<std::string, std::string, std::less<>>;

// The whole stored map; absent or undecodable reads as empty.
ContactSources load_contact_sources();
// Replaces the whole map (CONTACT_SOURCES and its key).
void save_contact_sources(const ContactSources& sources);

namespace detail {
void store_contact_sources(const ContactSources& sources);
}  // namespace detail

inline app_client_store::StoredSignal<ContactSources> CONTACT_SOURCES{load_contact_sources,
                                                                      detail::store_contact_sources};

// Records the route when the account has none yet (the first record wins),
// saves the map and schedules the user-state push. An empty id or route
// records nothing. True when a record was added.
bool record_contact_source(std::string_view account_id, std::string_view route);

// The recorded route of the account, or none.
std::optional<std::string> contact_source_for(std::string_view account_id);

}  // namespace tavik::contacts
