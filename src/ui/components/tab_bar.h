#pragma once
// The home screen's bottom navigation: Home, Chats, Brainrots and Settings.
// Notifications is a home tab without a place in the bar.

#include <string_view>

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::components {

using app::HomeTab;

struct TabBarProps {
  HomeTab active = HomeTab::Home;
  // Called with the clicked tab, the active one included.
  veltra::Callback<HomeTab> on_select;
  bool operator==(const TabBarProps&) const = default;
};

veltra::Element TabBar(const TabBarProps& props);

// The tab's label ("Home", "Chats", "Notifications", "Brainrots", "Settings").
std::string_view home_tab_label(HomeTab tab);

// The tab's icon as SVG markup, stroked in the active or the inactive colour.
std::string home_tab_icon(HomeTab tab, bool active);

}  // namespace tavik::components
