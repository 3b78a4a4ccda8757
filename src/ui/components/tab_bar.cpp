/*
 * Builds the bottom bar from a fixed list of tabs, each an entry with an icon in a pill above a
 * label. The bar keeps no state: the caller passes the active tab, which decides the colours and
 * weight, and a click hands the entry's tab back through on_select. The style constants that end
 * in an open property are completed for each entry in TabBar.
 */
#include "src/ui/components/tab_bar.h"
#include "src/ui/components/icons.h"

#include <array>
#include <string>

#include "veltra/vdom/html.h"

namespace tavik::components {

namespace {

// With content-box the bottom inset is added to the 50px instead of eating into it: an inset of
// 34px makes the bar 84px high, plus its border.
constexpr const char* kBar =
    "display: flex; justify-content: space-around; align-items: center; box-sizing: content-box; height: "
    "50px; "
    "flex-shrink: 0; background: var(--tc-header-bg); border-top: 0.5px solid var(--tc-separator); "
    "padding-bottom: var(--system-nav-bottom, 0px); position: relative; z-index: 700;";
// Ends at "color: "; TabBar must append a value and a semicolon. kPill and kLabel are left open in
// the same way.
constexpr std::string_view kEntry =
    "display: flex; flex-direction: column; align-items: center; justify-content: center; flex: 1; cursor: "
    "pointer; padding: 4px 0; -webkit-tap-highlight-color: transparent; color: ";
constexpr std::string_view kPill =
    "position: relative; width: 48px; height: 28px; display: flex; align-items: center; justify-content: "
    "center; border-radius: 14px; background: ";
constexpr const char* kIcon =
    "width: 22px; height: 22px; display: flex; align-items: center; justify-content: center; pointer-events: "
    "none;";
constexpr std::string_view kLabel = "font-size: 9px; line-height: 1.1; font-weight: ";
constexpr std::string_view kLabelTail = "; margin-top: 2px; pointer-events: none; white-space:nowrap;";
constexpr std::string_view kInactive = "#BBBBBB";

// The order here is the order on screen. A tab left out gets no entry, though its label and icon
// can still be asked for.
constexpr std::array kShownTabs{HomeTab::Home, HomeTab::Chats, HomeTab::Brainrots, HomeTab::Settings};

Icon tab_icon(HomeTab tab) {
  switch (tab) {
    case HomeTab::Home:
      return Icon::Home;
    case HomeTab::Chats:
      return Icon::Chat;
    case HomeTab::Notifications:
      return Icon::Bell;
    case HomeTab::Brainrots:
      return Icon::Brainrots;
    case HomeTab::Settings:
      return Icon::Gear;
  }
  // Reached only by a value outside the enumerators. Without a default case the compiler can warn
  // when a new tab is not handled.
  return {};
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run.
std::string_view home_tab_label(HomeTab tab) {
  switch (tab) {
    case HomeTab::Home:
      return "Home";
    case HomeTab::Chats:
      return "Chats";
    case HomeTab::Notifications:
      return "Notifications";
    case HomeTab::Brainrots:
      return "Brainrots";
    case HomeTab::Settings:
      return "Settings";
  }
  return {};
}

std::string home_tab_icon(HomeTab tab, bool active) {
  return icon(tab_icon(tab), {.color = active ? std::string_view() : kInactive, .stroke_width = "1.8"});
}

veltra::Element TabBar(const TabBarProps& p) {
  using namespace veltra::html;
  std::vector<veltra::Element> entries;
  entries.reserve(kShownTabs.size());
  for (HomeTab tab : kShownTabs) {
    const bool active = tab == p.active;
    // The click handler outlives this call, so it holds its own copies of the callback and the tab
    // rather than references to the props or the loop variable.
    entries.push_back(
        div({style(std::string(kEntry) + (active ? "var(--tc-accent)" : std::string(kInactive)) + ";"),
             on_click([on_select = p.on_select, tab] { on_select(tab); })},
            div({style(std::string(kPill) + (active ? "var(--tc-tab-pill)" : "transparent") + ";")},
                span({style(kIcon), dangerous_inner_html(home_tab_icon(tab, active))})),
            span({style(std::string(kLabel) + (active ? "600" : "400") + std::string(kLabelTail))},
                 std::string(home_tab_label(tab)))));
  }
  return div({style(kBar)}, std::move(entries));
}

}  // namespace tavik::components
