#pragma once
// The accounts the user reported (REPORTED_USERS), stored under
// "app.contacts.reported_users.by_tavikaccountid" as a StringSetValue and
// kept in the synced user state. Main thread only.

#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/contact_card/friend_state/id_sets.h"

namespace tavik::friend_state {

inline constexpr std::string_view kReportedUsersKey = "app.contacts.reported_users.by_tavikaccountid";

// Absent or undecodable reads as empty; a set does not schedule the
// user-state push.
inline app_client_store::StoredSignal<std::set<std::string>> REPORTED_USERS{load_ids<&kReportedUsersKey>,
                                                                            store_ids<&kReportedUsersKey>};

// Writes the whole set under its key again; schedules no push.
inline void save_reported_users() { store_id_set(kReportedUsersKey, REPORTED_USERS.peek()); }

}  // namespace tavik::friend_state
