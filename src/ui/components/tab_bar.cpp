#include "src/ui/components/tab_bar.h"
#include "src/ui/components/icons/icon_markup.h"

#include <array>
#include <string>

#include "veltra/vdom/html.h"

namespace tavik::components {

namespace {

constexpr const char* kBar =
    "display: flex; justify-content: space-around; align-items: center; box-sizing: content-box; height: "
    "50px; "
    "flex-shrink: 0; background: var(--tc-header-bg); border-top: 0.5px solid var(--tc-separator); "
    "padding-bottom: var(--system-nav-bottom, 0px); position: relative; z-index: 700;";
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

constexpr std::array kShownTabs{HomeTab::Home, HomeTab::Chats, HomeTab::Brainrots, HomeTab::Settings};

std::string_view icon_shapes(HomeTab tab) {
  switch (tab) {
    case HomeTab::Home:
      return R"(<path d="M3 10.5 12 3l9 7.5"/><path d="M5 10v10h14V10"/><path d="M9 20v-6h6v6"/>)";
    case HomeTab::Chats:
      return R"(<path d="M21 15a2 2 0 0 1-2 2H7l-4 4V5a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2z"/>)"
             R"(<line x1="8" y1="9" x2="16" y2="9"/><line x1="8" y1="13" x2="13" y2="13"/>)";
    case HomeTab::Notifications:
      return R"(<path d="M18 8A6 6 0 0 0 6 8c0 7-3 9-3 9h18s-3-2-3-9"/><path d="M13.73 21a2 2 0 0 1-3.46 0"/>)";
    case HomeTab::Brainrots:
      return R"(<rect x="2" y="3" width="20" height="18" rx="3"/>)"
             R"(<path d="M12 8c-2 0-3.5 1.5-3.5 3.5S10 15 12 17c2-2 3.5-2 3.5-3.5S14 8 12 8z"/>)";
    case HomeTab::Settings:
      return R"(<circle cx="12" cy="12" r="3"/>)"
             // An eight-tooth gear outline around the centre circle.
             R"(<path d="M9.4 4.86 10.09 2.18 13.91 2.18 14.6 4.86 15.21 5.11 17.59 3.71 20.29 6.41 18.89 8.79 )"
             R"(19.14 9.4 21.82 10.09 21.82 13.91 19.14 14.6 18.89 15.21 20.29 17.59 17.59 20.29 15.21 18.89 )"
             R"(14.6 19.14 13.91 21.82 10.09 21.82 9.4 19.14 8.79 18.89 6.41 20.29 3.71 17.59 5.11 15.21 )"
             R"(4.86 14.6 2.18 13.91 2.18 10.09 4.86 9.4 5.11 8.79 3.71 6.41 6.41 3.71 8.79 5.11Z"/>)";
  }
  return {};
}

}  // namespace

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
  std::string svg(icons::kTabIconOpen);
  svg += active ? "currentColor" : kInactive;
  svg += R"(" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">)";
  svg += icon_shapes(tab);
  svg += "</svg>";
  return svg;
}

veltra::Element TabBar(const TabBarProps& p) {
  using namespace veltra::html;
  std::vector<veltra::Element> entries;
  entries.reserve(kShownTabs.size());
  for (HomeTab tab : kShownTabs) {
    const bool active = tab == p.active;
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
