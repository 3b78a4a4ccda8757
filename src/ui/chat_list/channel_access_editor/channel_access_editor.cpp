/*
 * Draws the screen on which a channel's view and post rights are edited, and stores the result.
 * The stored entry is copied into a draft signal; each tick replaces the draft through the
 * access_ticks rules, and the rows are drawn from it. Save checks the user's rights, writes the
 * entry to CHANNEL_ACCESS, starts the server sync where the channel has an id, and closes. Back
 * and Cancel close without storing the draft. A refused save puts its text in the error signal,
 * which shows a dialog over the editor.
 */
#include "src/ui/chat_list/channel_access_editor/channel_access_editor.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/chat_list/channel_access_editor/access_ticks.h"
#include "src/ui/components/overlay.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/role_sync/member_sync.h"
#include "src/ui/state/toast/le_refusal.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_list {

namespace {

using access_ticks::AccessDraft;
using veltra::Element;
using veltra::Signal;

constexpr const char* kScreen =
    "position: fixed; inset: 0; z-index: 2147483645; display: flex; flex-direction: column; "
    "background: var(--tc-bg-primary); color: var(--tc-text-primary);";
constexpr const char* kHeader = "display: flex; align-items: center; gap: 10px; padding: 14px 16px;";
constexpr const char* kBack =
    "border: none; background: transparent; color: var(--tc-text-primary); font-size: 22px; cursor: pointer; "
    "padding: 0 6px;";
constexpr const char* kTitle = "font-size: 16px; font-weight: 700;";
constexpr const char* kSubtitle = "font-size: 13px; color: var(--tc-text-secondary);";
constexpr const char* kNotice =
    "margin: 0 16px 10px; padding: 10px 12px; border-radius: 10px; background: var(--tc-input-bg); "
    "font-size: 13px; color: var(--tc-text-secondary);";
constexpr const char* kHeadings =
    "display: flex; align-items: center; padding: 6px 16px; font-size: 12px; font-weight: 600; color: "
    "var(--tc-text-secondary);";
constexpr const char* kRoleHeading = "flex: 1; text-transform: uppercase;";
constexpr const char* kColumn = "width: 48px; display: flex; justify-content: center;";
constexpr const char* kTickAll =
    "margin: 6px 16px; padding: 10px; border-radius: 10px; border: 1px solid var(--tc-separator); "
    "background: var(--tc-input-bg); color: var(--tc-text-primary); cursor: pointer; width: calc(100% - "
    "32px);";
constexpr const char* kList = "flex: 1; overflow-y: auto; padding: 0 16px;";
constexpr const char* kRow =
    "display: flex; align-items: center; padding: 10px 0; border-bottom: 0.5px solid var(--tc-separator);";
constexpr const char* kRowLabel = "flex: 1; min-width: 0;";
constexpr const char* kEveryone = "font-size: 15px; font-weight: 700;";
constexpr const char* kEveryoneLine = "font-size: 12px; color: var(--tc-text-secondary);";
constexpr const char* kFooter = "display: flex; gap: 10px; padding: 12px 16px;";
constexpr const char* kCancel =
    "flex: 1; padding: 12px; border-radius: 10px; border: 1px solid var(--tc-separator); background: "
    "transparent; color: var(--tc-text-primary); cursor: pointer;";
constexpr const char* kSave =
    "flex: 1; padding: 12px; border-radius: 10px; border: none; background: var(--tc-accent-fill); color: "
    "#fff; "
    "font-weight: 700; cursor: pointer;";
// Only the look of a refused button. It stays clickable, so that a user without the right gets the
// refusal text from save instead of no answer.
constexpr const char* kSaveRefused =
    "flex: 1; padding: 12px; border-radius: 10px; border: none; background: var(--tc-separator); color: "
    "#fff; "
    "font-weight: 700; opacity: 0.5; cursor: not-allowed;";
// One above kScreen's z-index, so the error lies over the editor. Keep that order if either number
// changes.
constexpr components::OverlayLook kErrorLook{
    .z_index = 2147483646, .backdrop = "rgba(0,0,0,0.55)", .padding = "20px"};
constexpr const char* kErrorCard =
    "border-radius: 14px; max-width: 360px; width: 100%; padding: 20px; background: var(--tc-bg-primary); "
    "color: var(--tc-text-primary);";
constexpr const char* kOk =
    "margin-top: 14px; width: 100%; padding: 10px; border: none; border-radius: 10px; background: "
    "var(--tc-accent-fill); color: #fff; font-weight: 700; cursor: pointer;";

constexpr std::string_view kNoUuidSkip =
    "channel-access-sync: channel has no server uuid yet \u2014 gateway PATCH skipped (absent row = open "
    "until "
    "the channel registers and access is re-saved)";

auto logger() { return veltra::log::logger("channel_access_editor"); }

// `faded` changes the look and the cursor, not the click handler. What makes a faded view tick do
// nothing is the early return for searchable groups in the tick rules.
std::string tick_style(bool ticked, bool faded) {
  std::string s =
      "width: 24px; height: 24px; border-radius: 6px; box-sizing: border-box; display: flex; align-items: "
      "center; justify-content: center; color: #fff; font-size: 15px; padding: 0;";
  s += ticked ? " background: var(--tc-accent-fill); border: none;"
              : " background: transparent; border: 1.5px solid var(--tc-separator);";
  s += faded ? " opacity: 0.5; cursor: default;" : " cursor: pointer;";
  return s;
}

// A row's tick; data-tick names it as role + ":" + column ("" for everyone).
Element tick(const std::string& role, std::string_view column, bool ticked, bool faded,
             std::function<void()> on_tap) {
  using namespace veltra::html;
  // For role "r-a" and column "view" data-tick is "r-a:view"; the everyone row gives ":view".
  return div({style(kColumn)},
             button({class_("access-tick"), attr("data-tick", role + ":" + std::string(column)),
                     attr("data-ticked", ticked ? "true" : "false"), style(tick_style(ticked, faded)),
                     on_click(std::move(on_tap))},
                    ticked ? "\u2713" : ""));
}

// Each refusal returns before anything is written and leaves the editor open with its draft. Past
// both checks the order is: store locally, start the sync if there is an id, close.
void save(const ChannelAccessEditorProps& p, Signal<AccessDraft> draft,
          Signal<std::optional<std::string>> error) {
  if (toast::refuse_in_le_mode()) return;
  // Asked again at the click, as rights may have changed since the screen was drawn and the
  // button's look stops nobody. Being the owner or holding the power is enough.
  if (!groups_api::self_is_group_owner(p.group_id) &&
      !groups_api::self_has_power(p.group_id, groups_api::kManageChannelsPower)) {
    error.set(std::string(kAccessEditRefusal));
    return;
  }
  // The searchable flag is read afresh here, not taken from the last drawing. If it is on, the
  // entry gets view_all true and no view roles, whatever the draft's view ticks were.
  const groups_api::ChannelAccess entry =
      access_ticks::entry_from(draft.peek(), groups_api::group_open_flag(p.group_id));
  // Stored on this device first, whatever the server makes of it.
  groups_api::CHANNEL_ACCESS.with_mut(
      [&](groups_api::ChannelAccessEntries& entries) { entries[p.channel_id] = entry; });
  // Only the server call uses the trimmed id. The local entry stays under the id as given, which
  // is the key the editor looks up when it opens. An id of nothing but spaces is therefore stored
  // locally, logged, and not sent.
  const std::string channel_id = models::trimmed(p.channel_id);
  if (channel_id.empty()) {
    logger()->info("{}", kNoUuidSkip);
  } else {
    // Started and not waited for: the editor closes without knowing the outcome, and nothing here
    // takes the local entry back if the sync fails.
    identity::spawn_for_session(role_sync::sync_channel_access(channel_id, p.channel_name,
                                                               {.view_all = entry.view_all,
                                                                .view_roles = entry.view_roles,
                                                                .send_all = entry.send_all,
                                                                .send_roles = entry.send_roles}));
  }
  p.on_close();
}

}  // namespace

veltra::Element ChannelAccessEditor(const ChannelAccessEditorProps& props) {
  using namespace veltra::html;
  const std::string channel_id = props.channel_id;
  // The draft is a copy, so ticks leave CHANNEL_ACCESS untouched until save. A channel without an
  // entry passes null and starts with everything allowed.
  auto draft = veltra::use_signal([channel_id] {
    const auto& entries = groups_api::CHANNEL_ACCESS.peek();
    const auto found = entries.find(channel_id);
    return access_ticks::draft_from(found == entries.end() ? nullptr : &found->second);
  });
  auto error = veltra::use_signal(std::optional<std::string>());

  const bool searchable = groups_api::group_open_flag(props.group_id);
  const bool can_edit = groups_api::self_is_group_owner(props.group_id) ||
                        groups_api::self_has_power(props.group_id, groups_api::kManageChannelsPower);
  std::vector<std::string> roles;
  // role.name serves as the role id in the tick rules and in the stored lists. The display name is
  // looked up for the row's label only.
  for (const auto& role : group_members::roles_of_group(props.group_id)) roles.push_back(role.name);
  const AccessDraft& d = draft.read();
  auto close = [on_close = props.on_close] { on_close(); };
  // Wraps a tick rule as a click handler: copy the current draft, edit the copy, set it whole. The
  // draft is read at the click and not at drawing time, so a second click builds on the first even
  // if the screen was not redrawn in between.
  auto change = [draft](auto edit) {
    return [draft, edit] {
      AccessDraft next = draft.peek();
      edit(next);
      draft.set(std::move(next));
    };
  };

  std::vector<Element> rows;
  // The everyone row uses the empty string as its role, which sets its data-role and data-tick
  // apart from those of a named role. Its ticks edit the two flags, not an entry in the role sets.
  rows.push_back(
      div({class_("access-row"), attr("data-role", ""), style(kRow)},
          div({style(kRowLabel)}, div({style(kEveryone)}, "everyone"),
              div({style(kEveryoneLine)}, "all members, any role")),
          tick("", "view", searchable || d.view_all, searchable,
               change([searchable](AccessDraft& x) { access_ticks::tick_everyone_view(x, searchable); })),
          tick("", "post", d.send_all, false,
               change([](AccessDraft& x) { access_ticks::tick_everyone_post(x); }))));
  // The handlers run after this function has returned, so they hold their own copies of `role` and
  // `roles`; references would dangle.
  for (const std::string& role : roles) {
    rows.push_back(div({class_("access-row"), attr("data-role", role), style(kRow)},
                       div({style(kRowLabel)}, group_members::role_display_name(props.group_id, role)),
                       tick(role, "view", access_ticks::shows_role_view(d, role, searchable), searchable,
                            change([role, roles, searchable](AccessDraft& x) {
                              access_ticks::tick_role_view(x, role, roles, searchable);
                            })),
                       tick(role, "post", access_ticks::shows_role_post(d, role), false,
                            change([role](AccessDraft& x) { access_ticks::tick_role_post(x, role); }))));
  }

  // The same test that tick_all makes at the click, so the label tells what the click will do. In
  // a searchable group with view ticks but no posting, it reads "Tick all POST".
  const bool any = access_ticks::any_ticked(d, searchable);
  std::string tick_all_label = any ? "Untick all" : "Tick all";
  if (searchable) tick_all_label += " POST";

  Element notice = veltra::empty();
  if (searchable)
    notice = div(
        {class_("access-searchable-notice"), style(kNotice)},
        "Viewing is public while this is a Searchable community. Everyone can read every channel; posting "
        "still follows the POST settings below.");

  Element dialog = veltra::empty();
  if (const auto& text = error.read()) {
    // Shared by the overlay's close and the OK button. It clears the error alone, so the editor
    // stays open with the user's ticks.
    auto dismiss = [error] { error.set(std::nullopt); };
    dialog = components::overlay(
        {.name = "channel-access-error", .look = kErrorLook, .on_close = dismiss, .card_style = kErrorCard},
        {div({class_("access-error-text")}, *text),
         button({class_("access-error-ok"), style(kOk), on_click(dismiss)}, "OK")});
  }

  // The notice and the dialog are empty elements when not needed, so they keep their places in the
  // tree. Save's handler holds a copy of the props for use after this function returns.
  return div(
      {attr("data-app-test", "channel-access-editor"), attr("data-channel-id", props.channel_id),
       style(kScreen)},
      div({style(kHeader)}, button({class_("access-back"), style(kBack), on_click(close)}, "\u2039"),
          div(div({style(kTitle)}, "Who can view & post?"),
              div({style(kSubtitle)}, "#" + props.channel_name))),
      std::move(notice),
      div({style(kHeadings)}, div({style(kRoleHeading)}, "Role"),
          div({style(kColumn)}, searchable ? "PUBLIC" : "VIEW"), div({style(kColumn)}, "POST")),
      button({class_("access-tick-all"), style(kTickAll),
              on_click(change([searchable](AccessDraft& x) { access_ticks::tick_all(x, searchable); }))},
             tick_all_label),
      div({class_("access-rows"), style(kList)}, std::move(rows)),
      div({style(kFooter)}, button({class_("access-cancel"), style(kCancel), on_click(close)}, "Cancel"),
          button({class_("access-save"), style(can_edit ? kSave : kSaveRefused),
                  on_click([props, draft, error] { save(props, draft, error); })},
                 "Save")),
      std::move(dialog));
}

}  // namespace tavik::chat_list
