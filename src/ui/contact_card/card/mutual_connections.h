#pragma once
// What the signed-in user shares with another account: the number of mutual
// friends and the mutual groups, asked of the chat API one after the other,
// count first. Failures never show: a failed or unsent count reads 0, failed
// or unsent groups an empty list. Signed out, nothing is sent. Main thread
// only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::contact_card {

struct MutualGroupRow {
  std::string group_id;
  std::string name;
  bool operator==(const MutualGroupRow&) const = default;
};

// Writes the count into `count` as soon as it is known (before the groups
// are asked for), then returns the groups. An id that would change the
// request target is refused without sending.
veltra::Task<std::vector<MutualGroupRow>> fetch_mutual_friends(
    std::string account_id, veltra::Signal<std::optional<std::uint32_t>> count);

// The Mutual Friends line: nothing while the count is absent, then
// "No mutual friends yet", "1 mutual friend" or "{n} mutual friends".
std::string mutual_count_text(std::optional<std::uint32_t> count);

}  // namespace tavik::contact_card
