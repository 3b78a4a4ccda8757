#pragma once
// The accounts the user reported (REPORTED_USERS), stored under
// "app.contacts.reported_users.by_tavikaccountid" as a StringSetValue and
// kept in the synced user state. Main thread only.

#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::friend_state {

inline constexpr std::string_view kReportedUsersKey = "app.contacts.reported_users.by_tavikaccountid";

// Absent or undecodable reads as empty.
std::set<std::string> load_reported_users();

// Writes the whole set; does not schedule the user-state push.
void store_reported_users(const std::set<std::string>& ids);

inline app_client_store::StoredSignal<std::set<std::string>> REPORTED_USERS{load_reported_users,
                                                                            store_reported_users};

}  // namespace tavik::friend_state
