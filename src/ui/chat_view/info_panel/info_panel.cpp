/*
 * Draws the info panel as a column of header, tab bar and scrolling content. While the panel is
 * open, one memoized model is built from the messages, the query and the scope, and both the tab
 * list and the active tab draw from it. Clicks and typing go to the handlers, which write the
 * state's signals; reading those signals here is what brings the change back to the screen.
 * Group-info mode replaces the search bar with a title and drops the tab bar.
 */
#include "src/ui/chat_view/info_panel/info_panel.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/ui/chat_view/info_panel/info_panel_handlers.h"
#include "src/ui/chat_view/info_panel/info_panel_lists.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/palette.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::info_panel {

namespace {

// In these styles each "{}" is filled by fmt::format at the place of use, in the order written,
// while strings without one go to style unchanged. Adding a placeholder therefore means adding an
// argument wherever the string is used.
constexpr const char* kFrame =
    "position: absolute; inset: 0; z-index: 50; display: flex; flex-direction: column; background: #1E1F22; "
    "color: {};";
// The top padding takes the app's own inset variable, else the platform's, else 0, and adds 8px:
// an inset of 44px gives 52px.
constexpr const char* kHeader =
    "display: flex; align-items: center; padding: 8px 10px; gap: 8px; background: {}; padding-top: "
    "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 8px);";
constexpr const char* kBack =
    "width: 28px; height: 28px; cursor: pointer; display: flex; align-items: center; justify-content: "
    "center; "
    "flex-shrink: 0;";
constexpr const char* kTitle = "flex: 1; min-width: 0; font-size: 17px; font-weight: 600; color: {};";
constexpr const char* kSearchBar =
    "flex: 1; display: flex; align-items: center; gap: 6px; background: {}; border-radius: 20px; padding: "
    "6px "
    "12px;";
constexpr const char* kSearchIcon = "width: 18px; height: 18px; opacity: 0.6; flex-shrink: 0;";
constexpr const char* kScopeChip =
    "display: flex; align-items: center; gap: 4px; background: #4E5058; border-radius: 4px; padding: 2px "
    "8px; "
    "flex-shrink: 0; font-size: 12px; font-weight: 600; color: {};";
constexpr const char* kInput =
    "flex: 1; border: none; outline: none; background: transparent; font-size: 14px; color: {}; min-width: "
    "40px;";
constexpr const char* kClear =
    "width: 20px; height: 20px; cursor: pointer; flex-shrink: 0; background: {}; border-radius: 50%; "
    "display: "
    "flex; align-items: center; justify-content: center; font-size: 12px; color: white;";
constexpr const char* kFilterWrap = "position: relative;";
constexpr const char* kFilterButton = "width: 26px; height: 26px; cursor: pointer; flex-shrink: 0;";
// Sits one layer under the menu, 199 against 200, and covers the rest of the window, so a click
// anywhere outside the menu lands here and closes it.
constexpr const char* kFilterBackdrop =
    "position: fixed; top: 0; left: 0; right: 0; bottom: 0; z-index: 199;";
// The width is capped at the window less 24px, so below 284px the menu narrows and keeps 12px free
// on both sides.
constexpr const char* kFilterMenu =
    "position: fixed; top: calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 56px); "
    "right: "
    "12px; left: auto; z-index: 200; background: {}; border-radius: 12px; box-shadow: 0 4px 20px "
    "rgba(0,0,0,0.15); width: 260px; max-width: calc(100% - 24px); overflow: hidden; border: 1px solid {};";
constexpr const char* kFilterHeading = "padding: 14px 16px; font-size: 15px; font-weight: 600; color: {};";
constexpr const char* kFilterRow =
    "display: flex; align-items: center; justify-content: space-between; padding: 11px 16px; cursor: "
    "pointer; "
    "border-top: 0.5px solid {};";
constexpr const char* kFilterLabel = "font-size: 14px; color: {};";
constexpr const char* kFilterIcon = "width: 20px; height: 20px; opacity: 0.6;";
constexpr const char* kTabBar = "display: flex; border-bottom: 1px solid {}; padding: 0 2px; background: {};";
// min-width: 0 together with breaking anywhere lets the equal tabs shrink below their longest
// word; without them a long label would widen its tab and squeeze the others.
constexpr const char* kTab =
    "flex: 1; min-width: 0; padding: 8px 2px; font-size: 11px; font-weight: 500; cursor: pointer; color: {}; "
    "border-bottom: 2px solid {}; text-align: center; white-space: normal; overflow-wrap: anywhere; "
    "word-break: "
    "break-word; line-height: 1.2;";
// Takes the height left over by the header and the tab bar and scrolls within it, so those two
// stay in place.
constexpr const char* kScroll = "flex: 1; overflow-y: auto; padding: 8px;";
constexpr const char* kLight = "#DBDEE1";
using palette::kInputBg;

// The scope chip's name: the group's with all channels, else the title.
std::string scope_name(const InfoPanelProps& p, bool all_channels) {
  // A chat without a group id has no wider scope to name, so the title is used even with all
  // channels on.
  if (!all_channels || p.group_id.empty()) return p.title;
  for (const auto& row : groups_api::USER_GROUPS.read()) {
    if (row.id() == p.group_id) return row.name();
  }
  // Reached when the group is not in the user's own list.
  return groups_api::lookup_group_display(p.group_id).name;
}

// The button is drawn in both states; the backdrop and the menu join it only while
// filter_menu_open is set. The click handlers copy the state because they run after this call has
// returned, and the copied signals still write to the same values.
veltra::Element filter_menu(const InfoPanelState& s) {
  using namespace veltra::html;
  std::vector<veltra::Element> wrap;
  wrap.push_back(div({attr("data-app-test", "info-filter-button"), style(kFilterButton),
                      dangerous_inner_html(components::icon(components::Icon::FilterLines, {.size = 26})),
                      on_click([s] { on_filter_toggle(s); })}));
  if (s.filter_menu_open.read()) {
    wrap.push_back(div({attr("data-app-test", "info-filter-backdrop"), style(kFilterBackdrop),
                        on_click([s] { on_filter_close(s); })}));
    std::vector<veltra::Element> menu;
    menu.push_back(div({style(fmt::format(kFilterHeading, kLight))}, "All result (no filter)"));
    const std::pair<const char*, components::Icon> rows[] = {
        {"From specific user", components::Icon::Person},
        {"Mention specific user", components::Icon::At},
        {"Date range (optional, max 1 year)", components::Icon::Calendar}};
    for (const auto& [label, which] : rows) {
      menu.push_back(
          div({attr("data-app-test", "info-filter-row"),
               style(fmt::format(kFilterRow, "var(--tc-separator)")), on_click([s] { on_filter_close(s); })},
              span({style(fmt::format(kFilterLabel, kLight))}, label),
              span({style(kFilterIcon),
                    dangerous_inner_html(components::icon(which, {.size = 20, .color = "#333"}))})));
    }
    // The handler is empty on purpose: it is there for Propagation::Stop, which keeps a click on
    // the heading or between the rows from travelling to the elements around the menu.
    wrap.push_back(div({attr("data-app-test", "info-filter-menu"),
                        style(fmt::format(kFilterMenu, kInputBg, "var(--tc-separator)")),
                        on_click([] {}, veltra::html::Propagation::Stop)},
                       std::move(menu)));
  }
  return div({style(kFilterWrap)}, std::move(wrap));
}

veltra::Element header(const InfoPanelProps& p) {
  using namespace veltra::html;
  const InfoPanelState& s = p.state;
  std::vector<veltra::Element> row;
  // Copies the whole props, since on_info_back needs the mode to choose between the screen's own
  // back and shutting the panel.
  row.push_back(div({attr("data-app-test", "info-panel-back"), style(kBack),
                     dangerous_inner_html(components::icon(components::Icon::ChevronLeft, {.size = 22})),
                     on_click([p] { on_info_back(p); })}));
  if (p.group_info_mode) {
    row.push_back(div({class_("tc-nowrap-ellipsis"), style(fmt::format(kTitle, kLight))}, "Group Info"));
  } else {
    const std::string query = s.info_search_query.read();
    std::vector<veltra::Element> bar;
    bar.push_back(
        span({style(kSearchIcon), dangerous_inner_html(components::icon(components::Icon::Search,
                                                                        {.size = 18, .color = "#999999"}))}));
    bar.push_back(div({attr("data-app-test", "info-scope-chip"), style(fmt::format(kScopeChip, kLight))},
                      "in: " + scope_name(p, s.search_all_channels.read())));
    // The field shows the signal's value and each input writes the text back as typed. Normalising
    // happens only in the model, so the user's spaces are not removed while typing.
    bar.push_back(input({attr("data-app-test", "info-search-input"), type("text"), placeholder("Search..."),
                         style(fmt::format(kInput, kLight)), value(query),
                         on_input([s](veltra::FormData& e) { on_info_search_input(s, e.value); })}));
    // Tests the raw text, so a query of spaces alone still offers the clear button.
    bar.push_back(query.empty() ? veltra::empty()
                                : div({attr("data-app-test", "info-search-clear"),
                                       style(fmt::format(kClear, "#949BA4")),
                                       on_click([s] { on_info_search_clear(s); })},
                                      "\u2715"));
    row.push_back(div({style(fmt::format(kSearchBar, "#383A40"))}, std::move(bar)));
    row.push_back(filter_menu(s));
  }
  return div({style(fmt::format(kHeader, kInputBg))}, std::move(row));
}

veltra::Element tab_bar(const InfoPanelState& s, const std::vector<PanelTab>& tabs) {
  using namespace veltra::html;
  std::vector<veltra::Element> items;
  // info_tab holds a position in the tab list, not a name, so what a stored 2 means depends on the
  // order panel_tabs returns. A position past the end highlights no tab.
  const std::uint8_t active = s.info_tab.read();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const bool on = i == active;
    const auto index = static_cast<std::uint8_t>(i);
    // The key uses the label rather than the shown text, so a tab whose shown text changes stays
    // the same element.
    items.push_back(
        div({key("etab-" + tabs[i].label), attr("data-app-test", "info-tab"), attr("data-tab", tabs[i].label),
             style(fmt::format(kTab, on ? "var(--tc-accent)" : "#949BA4",
                               on ? "var(--tc-accent)" : "transparent")),
             on_click([s, index] { on_info_tab(s, index); })},
            tabs[i].shown));
  }
  return div({attr("data-app-test", "info-tab-bar"), style(fmt::format(kTabBar, "#232428", kInputBg))},
             std::move(items));
}

// The group's first members page, once per panel, when none is known yet.
void use_first_members_page(const std::string& group_key, bool is_group) {
  // The hook's value outlives the render, and the reference writes into it. It is fetched ahead of
  // the early returns so that the order of hooks is the same on every render.
  bool& asked = veltra::use_hook([] { return false; });
  if (asked || !is_group || group_key.empty()) return;
  // Set before the lookup, so a group whose members are already known counts as asked too. A
  // direct chat or an empty key returns earlier and leaves it false, so a later render can still
  // ask.
  asked = true;
  if (group_members::GROUP_MEMBERS.peek().contains(group_key)) return;
  // The closure takes its own copy of the key, because group_key refers to a string of the calling
  // render, which ends before the reply arrives.
  identity::spawn_for_session(
      [group = group_key]() -> veltra::Task<void> { co_await groups_api::list_group_members(group); });
}

// The hooks run first and unconditionally, then the model is read once for the whole render. Tabs
// and content drawn from that single read cannot disagree about the lists.
veltra::Element GroupInfoPanel(const InfoPanelProps& p) {
  using namespace veltra::html;
  const InfoPanelState& s = p.state;
  // A chat with an empty group_id is keyed by its chat id: chat "c1" looks up its members under
  // "c1".
  const std::string group_key = p.group_id.empty() ? p.chat_id : p.group_id;
  use_first_members_page(group_key, p.is_group);
  // Depends on the messages, the query and the scope through the reads inside, not on info_tab, so
  // switching tabs does not filter the messages again.
  auto model = veltra::use_memo([messages = p.conversation.messages, query = s.info_search_query,
                                 all = s.search_all_channels, chat_id = p.chat_id,
                                 group_id = p.is_group ? p.group_id : std::string()] {
    // Kept behind a pointer to const: reading the memo copies a pointer instead of the lists, and
    // no tab can alter what the others draw.
    auto model = std::make_shared<const PanelModel>([&] {
      PanelModel m;
      // The order matters: the scope picks the messages, the query is normalised, and panel_lists
      // needs both results.
      m.set = panel_message_set(messages.read().items, chat_id, group_id, all.read());
      m.query = normalise_panel_query(query.read());
      m.lists = panel_lists(m.set, m.query);
      return m;
    }());
    return model;
  });
  // Holds a share of the model until the render ends, since the tab builders below receive
  // references into it.
  const std::shared_ptr<const PanelModel> current = model.read();
  const std::vector<PanelTab> tabs =
      panel_tabs(p.group_info_mode, panel_member_count(p.chat_id, group_key, p.is_group), current->lists);

  // Holds a pointer to this render's props, so it must not be kept past this call; a click handler
  // has to copy what it needs from it.
  const PanelListContext lists{.props = &p, .group_key = group_key};
  veltra::Element content;
  // panel_content must number the tabs in the same order as panel_tabs, because the tab bar stores
  // positions. If one changes without the other, a tab opens its neighbour's content.
  switch (panel_content(p.group_info_mode, s.info_tab.read())) {
    case PanelContent::GroupInfo:
      content = p.group_info();
      break;
    case PanelContent::Members:
      content = members_tab(lists);
      break;
    case PanelContent::Pinned:
      content = pinned_tab(lists);
      break;
    case PanelContent::Messages:
      content = messages_tab(lists, *current);
      break;
    case PanelContent::Media:
      content = media_tab(current->lists);
      break;
    case PanelContent::Links:
      content = links_tab(lists, current->lists);
      break;
    case PanelContent::Files:
      content = files_tab(current->lists);
      break;
  }
  std::vector<veltra::Element> column;
  column.push_back(header(p));
  // Without a tab bar the content still follows info_tab, so in group-info mode that signal must
  // already hold the wanted position.
  column.push_back(p.group_info_mode ? veltra::empty() : tab_bar(s, tabs));
  column.push_back(div({attr("data-app-test", "info-panel-content"), style(kScroll)}, std::move(content)));
  // The gear's role picker is the one the screen keeps mounted above the
  // panel: a second instance would only draw the same page twice.
  return div(
      {id("group-info-panel"), attr("data-app-test", "info-panel"), style(fmt::format(kFrame, kLight))},
      std::move(column));
}

}  // namespace

veltra::Element info_panel(const InfoPanelProps& p) {
  // Shutting the panel removes GroupInfoPanel along with its hooks, so the next opening starts
  // with a new model and may ask for the members again if none are known.
  if (!p.open.read()) return veltra::empty();
  return veltra::component(GroupInfoPanel, p);
}

}  // namespace tavik::chat_view::info_panel
