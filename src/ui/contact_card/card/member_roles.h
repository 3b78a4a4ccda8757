#pragma once
// The contact card's group member section: opened from a group's member
// list, a message or Group Info, the card shows a row that opens a
// read-only sheet of the member's roles and powers in that group. The sheet
// reads the role state as it is and follows it while the fetches it asks
// for land. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::contact_card {

inline constexpr std::string_view kDefaultPermissions = "Member \u2014 default permissions.";
inline constexpr std::string_view kNoPowers = "No powers granted.";

struct MemberRoles {
  bool owner = false;
  std::vector<std::string> roles;   // role ids, without "Agreed"
  std::vector<std::string> powers;  // labels, an owner's the whole catalogue
  bool operator==(const MemberRoles&) const = default;
};

// What the role state says of the member in the group.
MemberRoles member_roles_in_group(std::string_view account_id, std::string_view group_id);

// The row under the mutual card: "Roles & permissions" and "View this
// member's role and powers in {group name}".
veltra::Element member_roles_row(std::string_view group_name, veltra::Callback<> on_open);

// The sheet (z-index 9999): "What {member} can do in {group}. Read-only.",
// the owner and role pills ("Member" when neither) and the powers with
// their descriptions, or only "Member — default permissions." for a member
// with no role, power or ownership. Its backdrop and "Got it" call
// `on_close`.
veltra::Element member_roles_modal(std::string_view account_id, std::string_view member_name,
                                   std::string_view group_id, std::string_view group_name,
                                   veltra::Callback<> on_close);

// Asks the service for the member's roles and powers in the group (each
// fetch at most once under the role sync's rules).
void request_member_roles(std::string_view group_id, std::string_view account_id);

}  // namespace tavik::contact_card
