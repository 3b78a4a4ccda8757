#pragma once
// Who may ring this user. A call offer names its chat and the service stamps
// its sender: a one-to-one offer rings only from the other member of the
// user's direct chat it names, a group offer only from a member of a group
// channel the user is in. Main thread only.

#include <string>

#include "veltra/task.h"

namespace tavik::call_engine {

// Whether `from` may ring the user in `channel_id`. A group whose member
// list this device has not seen in full is paged from the service while the
// sender is not among the members known (at most kOfferMemberPages pages per
// offer). A refusal is logged.
veltra::Task<bool> may_ring(std::string channel_id, std::string from);

inline constexpr int kOfferMemberPages = 10;

}  // namespace tavik::call_engine
