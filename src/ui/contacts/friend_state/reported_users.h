#pragma once
// The accounts the user reported (REPORTED_USERS), stored under
// "app.contacts.reported_users.by_tavikaccountid" as a StringSetValue and
// kept in the synced user state. Main thread only.

#include <set>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::friend_state {

inline constexpr std::string_view kReportedUsersKey = "app.contacts.reported_users.by_tavikaccountid";

// Absent or undecodable reads as empty.
std::set<std::string> load_reported_users();

inline veltra::GlobalSignal<std::set<std::string>> REPORTED_USERS{load_reported_users};

// Writes the whole set; does not schedule the user-state push.
void save_reported_users();

}  // namespace tavik::friend_state
