#pragma once
// The avatar's built-in silhouettes: one person, and a group of four people
// in a 2 by 2 grid. Both fill with the current colour and fill their holder.

#include <string_view>

namespace tavik::components {

inline constexpr std::string_view kPersonSilhouette =
    R"(<svg viewBox="0 0 24 24" fill="currentColor" width="100%" height="100%">)"
    R"(<path d="M12 12c2.21 0 4-1.79 4-4s-1.79-4-4-4-4 1.79-4 4 1.79 4 4 4zm0 2c-2.67 0-8 1.34-8 4v2h16v-2c0-2.66-5.33-4-8-4z"/>)"
    R"(</svg>)";

// Heads of radius 3; under each a half-disc of the shoulders, 9 wide.
inline constexpr std::string_view kGroupSilhouette =
    R"(<svg viewBox="0 0 24 24" fill="currentColor" width="100%" height="100%">)"
    R"(<circle cx="6" cy="5" r="3"/><path d="M1.5 11.5a4.5 4.5 0 0 1 9 0z"/>)"
    R"(<circle cx="18" cy="5" r="3"/><path d="M13.5 11.5a4.5 4.5 0 0 1 9 0z"/>)"
    R"(<circle cx="6" cy="15.5" r="3"/><path d="M1.5 22a4.5 4.5 0 0 1 9 0z"/>)"
    R"(<circle cx="18" cy="15.5" r="3"/><path d="M13.5 22a4.5 4.5 0 0 1 9 0z"/>)"
    R"(</svg>)";

}  // namespace tavik::components
