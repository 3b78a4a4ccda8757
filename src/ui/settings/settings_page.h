#pragma once
// The settings page to show, by name. Empty shows the settings root; the
// sign-out reset brings it back there. Main thread only.

#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::settings {

// Selects the birthday page (the lobby's age check sends the user there).
inline constexpr std::string_view kBirthdaySettingsPage = "Birthday";

namespace detail {
inline std::string settings_root() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<std::string> SETTINGS_PAGE{detail::settings_root};

}  // namespace tavik::settings
