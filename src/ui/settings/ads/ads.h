#pragma once
// Whether the client shows ads: the user's choice, kept in the client store
// ("app_chat_ads_enabled_override", BoolValue; the sign-out wipe keeps it),
// off until the user has used the switch. AdsSection is the settings' "Ads"
// section with its "Show Ads" switch: refused in Law Enforcement mode with
// the toast, and a click while the last change is being saved is ignored.
// Main thread only.

#include <string_view>

#include "veltra/vdom/element.h"

namespace tavik::settings_ads {

inline constexpr std::string_view kAdsOverrideKey = "app_chat_ads_enabled_override";

// The stored value when present, else false.
bool ads_enabled();
void set_ads_enabled_override(bool enabled);

veltra::Element AdsSection();

}  // namespace tavik::settings_ads
