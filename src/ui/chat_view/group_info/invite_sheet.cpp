/*
 * Renders the invite dialog from one piece of state: invite_group holds the id of the group it is
 * open for, and an empty value means closed. Opening and closing just set that value, and
 * invite_sheet builds the card from it, or nothing. A tap on a friend goes through on_invite_row
 * to the member tasks, while "Copy link" closes the sheet and hands over to copy_group_link_of.
 * Whether the group link is on decides the texts, the link box and the copy button together.
 */
#include "src/ui/chat_view/group_info/invite_sheet.h"

#include <utility>

#include <fmt/format.h>

#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_view/group_info/group_settings_tasks.h"
#include "src/ui/chat_view/group_info/member_tasks.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/groups_api/group_link_flag.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::group_info {

namespace {

// The {} marks in these styles are filled by position through fmt::format, so a change in their
// order or number must be matched at the call. The card is a column of at most 80% of the window's
// height; its other parts don't shrink, which leaves the friends box to give way.
constexpr const char* kCard =
    "background: {}; border-radius: 16px; padding: 20px; width: 100%; max-width: 360px; max-height: 80vh; "
    "display: flex; flex-direction: column;";
constexpr const char* kTitle = "font-size: 16px; font-weight: 700; margin-bottom: 6px; flex-shrink: 0;";
constexpr const char* kLead =
    "font-size: 13px; color: {}; margin-bottom: 12px; line-height: 1.5; flex-shrink: 0;";
// min-height: 0 lets the box become smaller than its rows, so a long list scrolls here and the
// title, link and buttons stay in sight.
constexpr const char* kFriendsBox =
    "flex: 1; min-height: 0; overflow-y: auto; border-radius: 10px; background: {}; padding: 4px; "
    "margin-bottom: "
    "12px;";
// Takes the cursor first, then the opacity.
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 10px; padding: 8px 10px; border-radius: 8px; cursor: {}; "
    "opacity: "
    "{};";
// Without min-width: 0 a flex item won't shrink below its text, and a long name would push the
// pill out of the row instead of ending in an ellipsis.
constexpr const char* kName =
    "flex: 1; min-width: 0; overflow: hidden; text-overflow: ellipsis; white-space: nowrap;";
constexpr const char* kInGroupPill =
    "font-size: 11px; font-weight: 600; padding: 3px 8px; border-radius: 999px; background: {}; color: {}; "
    "flex-shrink: 0;";
constexpr const char* kAddPill =
    "font-size: 11px; font-weight: 700; padding: 3px 10px; border-radius: 999px; background: {}; color: "
    "white; "
    "flex-shrink: 0;";
constexpr const char* kEmpty = "padding: 18px 12px; text-align: center; font-size: 13px; color: {};";
constexpr const char* kCaption =
    "font-size: 11px; font-weight: 700; color: {}; text-transform: uppercase; letter-spacing: 0.3px; "
    "margin-bottom: 6px; flex-shrink: 0;";
// A link has no spaces to wrap at, so break-all lets it break anywhere inside the box.
constexpr const char* kLinkBox =
    "padding: 10px 12px; border-radius: 8px; background: {}; border: 1px solid {}; color: {}; font-size: "
    "14px; "
    "font-family: inherit; word-break: break-all; margin-bottom: 12px; flex-shrink: 0;";
constexpr const char* kLinkOff =
    "font-size: 12px; color: {}; line-height: 1.5; flex-shrink: 0; padding: 4px 2px 12px;";
constexpr const char* kButtons = "display: flex; gap: 8px; flex-shrink: 0;";
// This button and the copy button both use flex: 1, so they share the width evenly, and "Close"
// fills the row when it stands alone.
constexpr const char* kClose =
    "flex: 1; padding: 10px; border-radius: 8px; background: {}; border: 1px solid {}; color: {}; font-size: "
    "14px; font-weight: 600; text-align: center; cursor: pointer;";
constexpr const char* kCopy =
    "flex: 1; padding: 10px; border-radius: 8px; background: {}; color: white; font-size: 14px; font-weight: "
    "700; text-align: center; cursor: pointer;";
using palette::kTextSecondary;

veltra::Element friend_row(const std::string& group, const InviteFriend& f) {
  using namespace veltra::html;
  components::AvatarProps avatar{.name = f.name, .account_id = f.account_id, .size = 32};
  // The key ties the row to the account, not to its position, so it stays with its friend when the
  // list changes. The handler captures the group and the friend by value because it runs long
  // after this call has returned. A member's row gets the handler too; on_invite_row is what
  // ignores the tap.
  return div({key("invite-" + f.account_id), attr("data-app-test", "invite-friend"),
              style(fmt::format(kRow, f.in_group ? "default" : "pointer", f.in_group ? "0.45" : "1")),
              on_click([group, f] { on_invite_row(group, f.account_id, f.name, f.in_group); })},
             veltra::component(components::Avatar, std::move(avatar)),
             span({class_("tc-nowrap-ellipsis"), style(kName)}, f.name),
             f.in_group ? span({style(fmt::format(kInGroupPill, "var(--tc-bg-primary)", kTextSecondary))},
                               "In group")
                        : span({style(fmt::format(kAddPill, "var(--tc-accent-fill)"))}, "Add"));
}

}  // namespace

std::vector<InviteFriend> invite_friends(const std::string& group_id) {
  std::vector<InviteFriend> out;
  // The membership marks follow the member list as it loads.
  (void)group_members::GROUP_MEMBERS.read();
  for (const std::string& id : friend_state::ACCEPTED_FRIENDS.read()) {
    // An id that doesn't parse as an account id is skipped, so a non-empty friends set can still
    // give an empty list and the sheet's empty text.
    if (!api::parse_account_id(id)) continue;
    std::string name = member_names::member_display_name(id).name;
    // Falls back to the account id so that no row is left without a label.
    if (name.empty()) name = id;
    out.push_back({id, std::move(name), group_members::is_group_member_cached(group_id, id)});
  }
  return out;
}

// The id is copied into the state, which outlives the caller's view.
void on_invite_open(const GroupInfoState& s, std::string_view group_id) {
  s.invite_group.set(std::string(group_id));
}

void on_invite_close(const GroupInfoState& s) { s.invite_group.set(std::nullopt); }

void on_invite_row(std::string_view group_id, std::string_view account_id, std::string_view display_name,
                   bool in_group) {
  if (in_group) return;
  on_invite_add_tap(group_id, account_id, display_name);
}

// The sheet closes even when the group has no link yet; the user then sees the toast from
// copy_group_link_of. The id must not point into invite_group's own string, because that value is
// cleared before the id is used.
void on_invite_copy_link(const GroupInfoChat& c, const GroupInfoState& s, std::string_view group_id) {
  s.invite_group.set(std::nullopt);
  copy_group_link_of(group_id, c.copied);
}

veltra::Element invite_sheet(const GroupInfoChat& c, const GroupInfoState& s) {
  using namespace veltra::html;
  // Reading the signal here makes opening, closing and switching groups all show through this one
  // value; the rest works on the local copy.
  const std::optional<std::string> group = s.invite_group.read();
  if (!group) return veltra::empty();
  const bool link_on = groups_api::group_link_enabled_of(*group);
  const std::vector<InviteFriend> friends = invite_friends(*group);

  std::vector<veltra::Element> card;
  card.push_back(div({style(kTitle)}, "Invite to " + groups_api::lookup_group_display(*group).name));
  card.push_back(div({style(fmt::format(kLead, kTextSecondary))},
                     link_on
                         ? "Tap a friend below to invite them, or share the group link."
                         : "Tap a friend below to invite them. Only invited members can join while the group "
                           "link is off."));
  std::vector<veltra::Element> rows;
  for (const InviteFriend& f : friends) rows.push_back(friend_row(*group, f));
  // The placeholder goes inside the friends box as its single row, and it mentions the link only
  // when the link box below is really shown.
  if (friends.empty())
    rows.push_back(div({attr("data-app-test", "invite-empty"), style(fmt::format(kEmpty, kTextSecondary))},
                       link_on ? "No friends to invite yet. Share the group link below instead."
                               : "No friends to invite yet."));
  card.push_back(div({style(fmt::format(kFriendsBox, "var(--tc-bg-secondary)"))}, std::move(rows)));
  // Exactly one of the two is added: the caption with the link, or the notice that the link is
  // off.
  if (link_on) {
    card.push_back(div({style(fmt::format(kCaption, kTextSecondary))}, "Or share the group link"));
    card.push_back(div(
        {attr("data-app-test", "invite-link"),
         style(fmt::format(kLinkBox, "var(--tc-input-bg)", "var(--tc-separator)", "var(--tc-text-primary)"))},
        group_link_text(*group)));
  } else {
    card.push_back(
        div({attr("data-app-test", "invite-link-off"), style(fmt::format(kLinkOff, kTextSecondary))},
            "The group link is disabled. Invite friends above to bring them in."));
  }
  std::vector<veltra::Element> buttons;
  buttons.push_back(div(
      {attr("data-app-test", "invite-close"),
       style(fmt::format(kClose, "var(--tc-bg-secondary)", "var(--tc-separator)", "var(--tc-text-primary)")),
       on_click([s] { on_invite_close(s); })},
      "Close"));
  // The handler owns its copy of the id as g, so clearing invite_group in on_invite_copy_link
  // can't invalidate it. With the link off there is no button, hence no way to copy from here.
  if (link_on)
    buttons.push_back(
        div({attr("data-app-test", "invite-copy-link"), style(fmt::format(kCopy, "var(--tc-accent-fill)")),
             on_click([c, s, g = *group] { on_invite_copy_link(c, s, g); })},
            "Copy link"));
  card.push_back(div({style(kButtons)}, std::move(buttons)));
  // The z-index is the largest signed 32-bit number, so no other layer can be given a higher one,
  // and isolation keeps the sheet's own layers in a stacking context of their own. A close from
  // the overlay runs the same on_invite_close as the button, so both leave the same state.
  return components::overlay({.name = "invite-sheet",
                              .look = {.z_index = 2147483647,
                                       .backdrop = "rgba(0,0,0,0.65)",
                                       .padding = "24px",
                                       .extra = " isolation: isolate;"},
                              .on_close = [s] { on_invite_close(s); },
                              .card_style = fmt::format(kCard, "var(--tc-bg-primary)"),
                              .backdrop_id = "app-invite-modal-root"},
                             std::move(card));
}

}  // namespace tavik::chat_view::group_info
