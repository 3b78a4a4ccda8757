/*
 * Collects a member's ownership, roles and powers from the client's role state and draws them as a
 * card row and a read-only sheet. The sheet calls member_roles_in_group itself each time it is
 * built, so it shows what the state holds at that moment. request_member_roles is the separate
 * step that asks for the data; it returns nothing to its caller, and what it brings reaches the
 * sheet through that state.
 */
#include "src/ui/contact_card/card/member_roles.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/role_sync/member_fetches.h"
#include "src/ui/state/roles_powers/power_catalogue.h"
#include "veltra/vdom/html.h"

namespace tavik::contact_card {

namespace {

using veltra::Element;

constexpr const char* kRow =
    "margin: 12px; padding: 14px; border-radius: 14px; background: #1C1C1E; display: flex; align-items: "
    "center; gap: 12px; cursor: pointer;";
constexpr components::OverlayLook kRolesLook{.z_index = 9999, .backdrop = "rgba(0,0,0,0.55)", .padding = "0"};
constexpr const char* kPanel =
    "width: 84%; max-width: 360px; max-height: 80vh; overflow-y: auto; background: #1C1C1E; border-radius: "
    "16px; padding: 18px; color: #fff;";
// The {} takes the background colour through fmt::format, so any literal brace added to this text
// would have to be doubled.
constexpr const char* kPill =
    "display: inline-block; padding: 4px 10px; border-radius: 999px; font-size: 12px; font-weight: 700; "
    "margin: 0 6px 6px 0; background: {}; color: #FFFFFF;";
constexpr const char* kGotIt =
    "margin-top: 14px; padding: 10px; border-radius: 10px; text-align: center; font-weight: 700; background: "
    "#3F4147; color: #DBDEE1; cursor: pointer;";

}  // namespace

MemberRoles member_roles_in_group(std::string_view account_id, std::string_view group_id) {
  MemberRoles out;
  if (account_id.empty() || group_id.empty()) return out;
  out.owner = group_members::is_group_owner(account_id, group_id);
  const auto& all = group_members::MEMBER_ROLES.read();
  // The scope key takes the group first and the account second, the reverse of the owner and power
  // calls around it. Both ids are string views, so a swap would still compile but look under the
  // wrong key.
  if (auto it = all.find(group_members::member_scope_key(group_id, account_id)); it != all.end()) {
    for (const std::string& role : it->second) {
      // The agreed role is dropped here, so a member holding it alone, with no powers or
      // ownership, gets the default text in the sheet rather than a pill.
      if (!group_members::is_agreed_role(role)) out.roles.push_back(role);
    }
  }
  out.powers = groups_api::member_powers_in_group(account_id, group_id);
  return out;
}

Element member_roles_row(std::string_view group_name, veltra::Callback<> on_open) {
  using namespace veltra::html;
  // The click comes after this function has returned, so the handler holds its own copy of the
  // callback.
  return div({id("contact-card-roles-row"), style(kRow), on_click([on_open] { on_open(); })},
             div({style("color: #B5BAC1; display: flex;"),
                  dangerous_inner_html(components::icon(components::Icon::Shield, {.size = 20}))}),
             div({style("flex: 1; min-width: 0;")},
                 div({style("font-size: 15px; font-weight: 700;")}, "Roles & permissions"),
                 div({style("font-size: 12.5px; color: #B5BAC1;")},
                     "View this member's role and powers in " + std::string(group_name))),
             div({style("color: #B5BAC1;")}, "\u203A"));
}

Element member_roles_modal(std::string_view account_id, std::string_view member_name,
                           std::string_view group_id, std::string_view group_name,
                           veltra::Callback<> on_close) {
  using namespace veltra::html;
  const MemberRoles found = member_roles_in_group(account_id, group_id);
  std::vector<Element> body;
  // All three must be empty for the short text. A member with one power but no role or ownership
  // takes the other branch and gets a "Member" pill above the power list.
  if (!found.owner && found.roles.empty() && found.powers.empty()) {
    body.push_back(div({id("contact-roles-default"), style("font-size: 14px; color: #B5BAC1;")},
                       std::string(kDefaultPermissions)));
  } else {
    // An owned string, because the ids below are joined with +. Group "g1" and role "mod" give
    // "rp-role-g1-mod", so the same role in two groups has two different element ids.
    const std::string group(group_id);
    std::vector<Element> pills;
    if (found.owner) pills.push_back(span({style(fmt::format(kPill, "#E53935"))}, "Group owner"));
    for (const std::string& role : found.roles) {
      pills.push_back(span({id("rp-role-" + group + "-" + role), style(fmt::format(kPill, "#3F4147"))},
                           group_members::role_display_name(group_id, role)));
    }
    if (pills.empty()) pills.push_back(span({style(fmt::format(kPill, "#3F4147"))}, "Member"));
    body.push_back(div({id("contact-roles-pills"), style("margin: 10px 0 4px;")}, std::move(pills)));
    std::vector<Element> powers;
    for (const std::string& label : found.powers) {
      powers.push_back(
          div({id("rp-power-" + group + "-" + label), attr("title", label),
               style("padding: 8px 0; border-top: 1px solid #2B2D31;")},
              div({style("font-size: 14px; font-weight: 600;")}, label),
              div({style("font-size: 11.5px; color: #B5BAC1;")}, roles_powers::power_description(label))));
    }
    // Reached by an owner or a member with a role whose power list is empty; the pills are still
    // shown above this text.
    if (powers.empty()) {
      powers.push_back(
          div({style("font-style: italic; color: #949BA4; font-size: 14px;")}, std::string(kNoPowers)));
    }
    body.push_back(div({id("contact-roles-powers")}, std::move(powers)));
  }
  // No open flag is kept here, so the caller has to stop drawing the sheet when on_close runs.
  return components::overlay(
      {.name = "contact-roles",
       .look = kRolesLook,
       .on_close = [on_close] { on_close(); },
       .card_style = std::string(kPanel),
       .backdrop_id = "contact-roles-modal"},
      {div({style("font-size: 17px; font-weight: 800;")}, "Roles & permissions"),
       div({style("font-size: 13px; color: #B5BAC1; margin-top: 6px;")},
           fmt::format("What {} can do in {}. Read-only.", member_name, group_name)),
       veltra::fragment(std::move(body)),
       div({id("contact-roles-close"), style(kGotIt), on_click([on_close] { on_close(); })}, "Got it")});
}

// Takes the group before the account, the opposite of member_roles_in_group; if either is empty,
// neither fetch is asked for.
void request_member_roles(std::string_view group_id, std::string_view account_id) {
  if (group_id.empty() || account_id.empty()) return;
  role_sync::request_member_roles_sync(group_id, account_id);
  role_sync::request_member_powers_sync(group_id, account_id);
}

}  // namespace tavik::contact_card
