#pragma once
// The home list's scroll offset, kept so that coming back to Home lands where
// the user left it. Stored under "app.home.scroll.return" as the shortest
// decimal text of the offset (0, 812, 1234.5). Main thread only.

#include <optional>
#include <string_view>

namespace tavik::home_scroll {

inline constexpr std::string_view kHomeScrollReturnKey = "app.home.scroll.return";

// Stores the offset. An infinite or NaN offset is no place to return to: it
// stores nothing and the earlier offset stays.
void save_home_scroll_return(double offset);

// The stored offset; none when nothing (or no finite number) is stored.
std::optional<double> load_home_scroll_return();

}  // namespace tavik::home_scroll
