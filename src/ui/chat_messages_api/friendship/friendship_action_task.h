#pragma once
// Withdrawing a sent friend request ("cancel") or removing a friend
// ("delete") from the contact card, which checks Law Enforcement mode first.
// Main thread only.

#include <expected>
#include <optional>
#include <string>

#include "veltra/task.h"

namespace tavik::api {

// Posts the action; on success updates the friend-state sets, records the
// outcome as a Home-feed event with an OS notification and pushes the user
// state. On failure, the text the contact card shows.
veltra::Task<std::expected<void, std::string>> friendship_action_task(std::string other_account,
                                                                      std::string action,
                                                                      std::optional<std::string> note);

}  // namespace tavik::api
