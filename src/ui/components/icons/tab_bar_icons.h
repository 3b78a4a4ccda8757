#pragma once
// The home tab bar's icons: the shapes inside each tab's 24-unit outline SVG,
// which the tab bar wraps in its own <svg> with the tab's colour.

#include <string_view>

namespace tavik::components::icons {

inline constexpr std::string_view kHomeTabShapes =
    R"(<path d="M3 10.5 12 3l9 7.5"/><path d="M5 10v10h14V10"/><path d="M9 20v-6h6v6"/>)";
inline constexpr std::string_view kChatsTabShapes =
    R"(<path d="M21 15a2 2 0 0 1-2 2H7l-4 4V5a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2z"/>)"
    R"(<line x1="8" y1="9" x2="16" y2="9"/><line x1="8" y1="13" x2="13" y2="13"/>)";
inline constexpr std::string_view kNotificationsTabShapes =
    R"(<path d="M18 8A6 6 0 0 0 6 8c0 7-3 9-3 9h18s-3-2-3-9"/><path d="M13.73 21a2 2 0 0 1-3.46 0"/>)";
inline constexpr std::string_view kBrainrotsTabShapes =
    R"(<rect x="2" y="3" width="20" height="18" rx="3"/>)"
    R"(<path d="M12 8c-2 0-3.5 1.5-3.5 3.5S10 15 12 17c2-2 3.5-2 3.5-3.5S14 8 12 8z"/>)";
inline constexpr std::string_view kSettingsTabShapes =
    R"(<circle cx="12" cy="12" r="3"/>)"
    // An eight-tooth gear outline around the centre circle.
    R"(<path d="M9.4 4.86 10.09 2.18 13.91 2.18 14.6 4.86 15.21 5.11 17.59 3.71 20.29 6.41 18.89 8.79 )"
    R"(19.14 9.4 21.82 10.09 21.82 13.91 19.14 14.6 18.89 15.21 20.29 17.59 17.59 20.29 15.21 18.89 )"
    R"(14.6 19.14 13.91 21.82 10.09 21.82 9.4 19.14 8.79 18.89 6.41 20.29 3.71 17.59 5.11 15.21 )"
    R"(4.86 14.6 2.18 13.91 2.18 10.09 4.86 9.4 5.11 8.79 3.71 6.41 6.41 3.71 8.79 5.11Z"/>)";

}  // namespace tavik::components::icons
