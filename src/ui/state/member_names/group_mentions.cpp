/*
 * Copies the group signals into a plain GroupMentionState and lets chat_local::mention_candidates
 * build the list from that copy.
 */
#include "src/ui/state/member_names/group_mentions.h"

#include "src/ui/chat_local/own_identity.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/member_names/display_name_in_chat.h"

namespace tavik::member_names {

std::vector<chat_local::MemberEntry> mention_candidates(std::string_view group_id) {
  chat_local::GroupMentionState state;
  state.own_account_id = identity::known_account_id().value_or("");
  state.own_display_label = chat_local::own_display_label();
  // Role keys of every group are copied, "h::tavikaccountid4" as well as "g::tavikaccountid2";
  // picking out this group's keys is left to the list builder.
  for (const auto& [key, roles] : group_members::MEMBER_ROLES.read()) state.member_role_keys.push_back(key);
  // The group id is looked up as given, without trimming, so it must equal the stored key.
  const auto& members = group_members::GROUP_MEMBERS.read();
  if (auto it = members.find(group_id); it != members.end()) {
    for (const group_members::GroupMember& row : it->second)
      state.member_table_ids.push_back(row.tavikaccountid);
  }
  const auto& owners = group_members::GROUP_OWNERS.read();
  if (auto it = owners.find(group_id); it != owners.end()) state.owner_ids = it->second;
  const auto& owner_id = group_members::GROUP_OWNER_ID.read();
  if (auto it = owner_id.find(group_id); it != owner_id.end()) state.owner_id = it->second;
  // Gives an empty text for an account without a usable name, never its bare id.
  state.display_name_or = [](std::string_view group, std::string_view account) {
    return display_name_or(group, account);
  };
  return chat_local::mention_candidates(group_id, state);
}

}  // namespace tavik::member_names
