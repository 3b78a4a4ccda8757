#pragma once
// The mention list of a group, from the group state this client holds.
// Main thread only.

#include <string_view>
#include <vector>

#include "src/ui/chat_local/mention_candidates.h"

namespace tavik::member_names {

// chat_local::mention_candidates with the member roles, the member table,
// the owners and the own account as they stand now.
std::vector<chat_local::MemberEntry> mention_candidates(std::string_view group_id);

}  // namespace tavik::member_names
