#pragma once
// The server card's line drawings: the shapes on a 24-unit box that the card
// draws in a stroked frame (kStrokeIconFrame).

#include <string_view>

namespace tavik::components::icons {

inline constexpr std::string_view kServerCardPencilPaths =
    R"(<path d="M11 4H4a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2v-7"/>)"
    R"(<path d="M18.5 2.5a2.121 2.121 0 0 1 3 3L12 15l-4 1 1-4 9.5-9.5z"/>)";
inline constexpr std::string_view kServerCardPeoplePaths =
    R"(<path d="M17 21v-2a4 4 0 0 0-4-4H5a4 4 0 0 0-4 4v2"/><circle cx="9" cy="7" r="4"/>)"
    R"(<path d="M23 21v-2a4 4 0 0 0-3-3.87"/><path d="M16 3.13a4 4 0 0 1 0 7.75"/>)";
inline constexpr std::string_view kServerCardPadlockPaths =
    R"(<rect x="3" y="11" width="18" height="11" rx="2" ry="2"/><path d="M7 11V7a5 5 0 0 1 9.9-1"/>)";

}  // namespace tavik::components::icons
