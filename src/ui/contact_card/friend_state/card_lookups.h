#pragma once
// The contact card's profile lookups. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "src/ui/local_store/proto/cache_records.pb.h"
#include "veltra/task.h"

namespace tavik::friend_state {

// The card's account: its cached profile (asked for when missing or old);
// without an id, the account the handle names. None when neither is known.
veltra::Task<std::optional<store::CachedContact>> card_profile_lookup_task(std::string account_id,
                                                                           std::string handle);

// The profiles of the ids the card shows, in their order; an id nobody
// knows is left out.
veltra::Task<std::vector<store::CachedContact>> card_profiles_task(std::vector<std::string> account_ids);

}  // namespace tavik::friend_state
