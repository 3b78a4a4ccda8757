/*
 * Builds the mention list of one group purely from the state handed in. Ids from the role keys,
 * the owner list and the single owner must pass the member table check, then gather in a set of
 * (label, id) pairs that both sorts them and drops repeats. The own account goes in first and
 * skips that check.
 */
#include "src/ui/chat_local/mention_candidates.h"

#include <algorithm>
#include <set>
#include <utility>

#include "src/models/account_number.h"

namespace tavik::chat_local {

std::vector<MemberEntry> mention_candidates(std::string_view group_id, const GroupMentionState& state) {
  auto label_of = [&](std::string_view id) {
    return state.display_name_or ? state.display_name_or(group_id, id) : std::string();
  };
  auto in_member_table = [&](std::string_view id) {
    return std::ranges::find(state.member_table_ids, id) != state.member_table_ids.end();
  };

  std::set<std::pair<std::string, std::string>> pairs;  // (label, account id)
  std::string own_label = label_of(state.own_account_id);
  if (own_label.empty()) own_label = state.own_display_label;
  pairs.emplace(std::move(own_label), state.own_account_id);

  std::vector<std::string_view> candidates;
  // The separator belongs to the prefix, so group "g1" does not take the keys of "g1x".
  const std::string prefix = std::string(group_id) + "::";
  for (const std::string& key : state.member_role_keys) {
    if (!key.starts_with(prefix)) continue;
    const std::string_view id = std::string_view(key).substr(prefix.size());
    if (!id.empty() && models::account_number_from_key(id) && in_member_table(id)) candidates.push_back(id);
  }
  for (const std::string& id : state.owner_ids) {
    if (!id.empty() && in_member_table(id)) candidates.push_back(id);
  }
  if (state.owner_id && !state.owner_id->empty() && in_member_table(*state.owner_id)) {
    candidates.push_back(*state.owner_id);
  }
  for (std::string_view id : candidates) {
    std::string label = label_of(id);
    // An own id among the candidates adds no second entry: with a group label it makes the same
    // pair again, and without one it is skipped here.
    if (!label.empty()) pairs.emplace(std::move(label), std::string(id));
  }

  std::vector<MemberEntry> entries;
  entries.reserve(pairs.size());
  for (const auto& [label, id] : pairs) entries.push_back({id, label, id == state.own_account_id});
  return entries;
}

}  // namespace tavik::chat_local
