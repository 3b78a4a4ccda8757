/*
 * Builds the Home chat's header row and the two-pill switch for the own notes. A render reads the
 * global flag behind a switch to decide which pill is highlighted, and a click on a pill writes
 * that same flag, so the flag is the one link between click and look. Picture and search taps go
 * to handlers declared elsewhere, each given its own copy of the header context, while the gear's
 * choice of target is made here. The new-chat menu joins the tree while its open signal is true,
 * and the "+" icon flips that signal.
 */
#include "src/ui/chat_view/mod/home_header.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "src/ui/chat_view/mod/chat_view_helpers.h"
#include "src/ui/chat_view/mod/header_bar.h"
#include "src/ui/chat_view/mod/header_look.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

// The negative margin takes back part of the 44px tap area: 44 - 2 * 5 leaves 34px of room used in
// the row, so the target stays large without pushing the title away.
constexpr const char* kPictureTap =
    "cursor: pointer; flex-shrink: 0; display: inline-flex; align-items: center; justify-content: center; "
    "width: 44px; height: 44px; margin: -5px;";
// Home's title opens nothing, so it does not look like a control; the switch's
// pills keep their own pointer.
constexpr const char* kTitleBlock =
    "display: flex; flex-direction: column; align-items: flex-start; justify-content: center; min-width: 0; "
    "cursor: default; flex-shrink: 1; line-height: 1.1;";
constexpr const char* kHomeTitle =
    "font-size: 16px; font-weight: 600; color: {}; flex-shrink: 1; min-width: 0;";
// overflow: hidden is what rounds the switch's outer ends, since the pills inside have square
// corners of their own.
constexpr const char* kCapsule =
    "display: inline-flex; align-items: stretch; gap: 0; border-radius: 999px; overflow: hidden; background: "
    "{}; flex-shrink: 1; min-width: 0;";
// Two placeholders, filled by position: background first, then text colour. Both arguments are
// strings, so a swap would still compile.
constexpr const char* kPill =
    "display: inline-flex; align-items: center; justify-content: center; padding: 5px 10px; font-size: 11px; "
    "font-weight: 600; cursor: pointer; background: {}; color: {}; white-space: nowrap; transition: "
    "background "
    "0.15s, color 0.15s;";
// margin-left: auto takes up the row's free space, which puts the icons at the right end although
// the row is laid out from flex-start.
constexpr const char* kIconCluster =
    "display: flex; align-items: center; gap: 16px; flex-shrink: 0; position: relative; margin-left: auto;";
constexpr const char* kGear = "width: 24px; height: 24px; cursor: pointer; color: #999;";
constexpr const char* kSearchIcon = "width: 24px; height: 24px; cursor: pointer;";
// Spans the viewport at layer 1199; whatever must stay clickable while it is up has to stack
// higher.
constexpr const char* kNewChatCatcher = "position: fixed; inset: 0; z-index: 1199;";

// One pill of a segment switch: `flag` is set to `second` by a click.
veltra::Element pill(std::string_view key_prefix, std::string_view label, std::string_view id_text,
                     bool selected, veltra::GlobalSignal<bool>& flag, bool second) {
  using namespace veltra::html;
  // The key joins prefix and label, as in "home-pill-" + "Outgoing", so labels within one switch
  // must differ. A click stores a fixed value instead of toggling, so clicking the selected pill
  // changes nothing. The handler keeps a reference to `flag`, which must therefore outlive the
  // element; the callers pass global signals.
  return div({key(fmt::format("{}{}", key_prefix, label)), id(std::string(id_text)),
              style(fmt::format(kPill, selected ? "var(--tc-accent-fill)" : "transparent",
                                selected ? "white" : "var(--tc-text-secondary)")),
              on_click([&flag, second] { flag.set(second); })},
             std::string(label));
}

veltra::Element title(bool switchable) {
  using namespace veltra::html;
  // Without the switch the flag is neither read nor reset, so a stored Outgoing choice is still
  // there when the switch comes back.
  if (!switchable) {
    return span({class_("tc-nowrap-ellipsis"), style(fmt::format(kHomeTitle, "var(--tc-text-primary)"))},
                "Home");
  }
  // One value feeds both pills, once negated, so exactly one is highlighted: false selects Home,
  // true selects Outgoing.
  const bool outgoing = ui_flags::HOME_OUTGOING_VIEW.read();
  return div(
      {style(fmt::format(kCapsule, "var(--tc-input-bg)"))},
      pill("home-pill-", "Home", "home-pill-incoming", !outgoing, ui_flags::HOME_OUTGOING_VIEW, false),
      pill("home-pill-", "Outgoing", "home-pill-outgoing", outgoing, ui_flags::HOME_OUTGOING_VIEW, true));
}

veltra::Element new_chat_menu(const ChatViewState& s) {
  // These three arrays run parallel to kNewChatLabels, whose length drives the loop. A new label
  // needs an id, an icon and a dialog at the same index, or the loop reads past their ends.
  const veltra::GlobalSignal<bool>* dialogs[] = {
      &ui_flags::ADD_FRIEND_DIALOG_OPEN, &ui_flags::NEW_GROUP_DIALOG_OPEN, &ui_flags::JOIN_GROUP_DIALOG_OPEN};
  constexpr const char* kIds[] = {"new-chat-add-friend", "new-chat-new-group", "new-chat-join-group"};
  constexpr components::Icon kIcons[] = {components::Icon::PersonPlus, components::Icon::People,
                                         components::Icon::SignIn};
  std::vector<HeaderMenuEntry> entries;
  for (std::size_t i = 0; i < std::size(kNewChatLabels); ++i) {
    // The entry outlives this call, so it copies the state and the signal's address; a reference
    // into the local `dialogs` array would dangle.
    entries.push_back({.id = kIds[i],
                       .label = std::string(kNewChatLabels[i]),
                       .icon = kIcons[i],
                       .act = [s, dialog = dialogs[i]] { on_new_chat_entry(s, *dialog); }});
  }
  return header_menu(kNewChatCatcher, s.new_chat_menu_open, std::move(entries));
}

}  // namespace

veltra::Element notes_switch() {
  using namespace veltra::html;
  const bool system = ui_flags::SELF_NOTES_SYSTEM_VIEW.read();
  return div(
      {style(fmt::format(kCapsule, "var(--tc-input-bg)"))},
      pill("self-pill-", "Notes", "self-pill-notes", !system, ui_flags::SELF_NOTES_SYSTEM_VIEW, false),
      pill("self-pill-", "System", "self-pill-system", system, ui_flags::SELF_NOTES_SYSTEM_VIEW, true));
}

veltra::Element home_header_row(const ChatViewProps& p, const HeaderContext& c) {
  using namespace veltra::html;
  // Both conditions must hold: with le mode active the title stays plain even when the tab is
  // switched on.
  const bool switchable = !le_mode::is_le_mode_active() && app_switches::OCD_OUTGOING_TAB.read();
  // Copies just the callback out of the props, because `p` is a reference that may be gone by the
  // time of the click.
  auto on_gear = [open_settings = p.callbacks.on_open_home_settings] {
    // Comes before the branch so that a refusal stops both the caller's handler and the global
    // flag.
    if (toast::refuse_in_le_mode()) return;
    if (open_settings) {
      open_settings();
    } else {
      ui_flags::HOME_SETTINGS_OPEN.set(true);
    }
  };
  // The menu is the last child of the icon cluster, whose relative position gives absolutely
  // placed descendants their anchor. The "+" handler peeks at the signal when clicked, so it flips
  // the current value and not the one seen at render.
  return div(
      {style(top_bar_style("flex-start", 10))},
      div({attr("data-app-test", "chat-header-avatar-tap"), style(kPictureTap),
           dangerous_inner_html(components::icon(components::Icon::Home, {.size = 22, .color = "#DBDEE1"})),
           on_click([c] { on_picture_tap(c); })}),
      div({id("home-title"), style(kTitleBlock)}, title(switchable)),
      div({style(kIconCluster)},
          div({id("home-search"), style(kSearchIcon),
               dangerous_inner_html(
                   components::icon(components::Icon::Search, {.size = 24, .color = "#999999"})),
               on_click([c] { on_search_tap(c); })}),
          div({id("home-settings-gear"), style(kGear), on_click(std::move(on_gear)),
               dangerous_inner_html(components::icon(components::Icon::Gear, {.size = 24}))}),
          div({id("home-new-chat"), style(kGear),
               dangerous_inner_html(components::icon(components::Icon::Plus, {.size = 24})),
               on_click([open = c.state.new_chat_menu_open] { open.set(!open.peek()); })}),
          c.state.new_chat_menu_open.read() ? new_chat_menu(c.state) : veltra::empty()));
}

}  // namespace tavik::chat_view
