#pragma once
// The people who can be mentioned in a group: the own account and the
// group's members and owners that have a display name there. Callers take
// the list's length as the group's member count when nothing better is known.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::chat_local {

struct MemberEntry {
  std::string account_id;
  std::string label;
  bool own = false;
  bool operator==(const MemberEntry&) const = default;
};

// What the group state holds for one group. The groups and session
// subsystems fill it from their signals (member roles, member table, owners).
struct GroupMentionState {
  std::string own_account_id;                 // empty when nobody is signed in
  std::string own_display_label;              // the own label when the group gives none
  std::vector<std::string> member_role_keys;  // every key of the member roles map
  std::vector<std::string> member_table_ids;  // account ids of the group's member rows
  std::vector<std::string> owner_ids;         // the group's owner list
  std::optional<std::string> owner_id;        // the group's single recorded owner
  // The label of an account in the group; empty when none is known.
  std::function<std::string(std::string_view group_id, std::string_view account_id)> display_name_or;
};

// Sorted by label, then by account id, in byte order; the own account always
// comes in, others only with a non-empty label, each (label, id) pair once.
std::vector<MemberEntry> mention_candidates(std::string_view group_id, const GroupMentionState& state);

}  // namespace tavik::chat_local
