#pragma once
// The settings page's device permissions: one row per permission this
// platform has (Notifications, Location, Camera, Microphone, Contacts), each
// with a switch showing its state. Nothing here writes PERMISSION_STATES, so
// every row reads off; switching a row changes nothing. Main thread only.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/element.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::home_settings {

struct PermissionKind {
  std::string_view key;
  std::string_view title;
  std::string_view description;
  bool shown;  // whether this platform has it
};

inline constexpr std::array<PermissionKind, 11> kPermissionKinds = {{
    {"notifications", "Notifications", "Closed-app message + Home-tab push.", true},
    {"location", "Location", "Nearby / Global Lobby \u2014 find people around you.", true},
    {"precise_location", "Precise Location",
     "Exact position for Nearby & Global Lobby \u2014 approximate is coarser.", false},
    {"camera", "Camera", "Take photos and join video calls.", true},
    {"microphone", "Microphone", "Voice notes and voice / video calls.", true},
    {"bluetooth", "Bluetooth", "Route call audio to headphones, AirPods, and car kits.", false},
    {"nearby_devices", "Nearby Devices", "Discover Bluetooth audio devices for calls (Android).", false},
    {"contacts", "Contacts", "Find which of your contacts are on Tavik.", true},
    {"personalized_ads", "Personalized Ads",
     "Show more relevant ads. Decline anytime \u2014 the app stays free either way.", false},
    {"screen_sharing", "Screen Sharing", "Share your screen during a call.", false},
    {"autostart", "Autostart",
     "Keep Chat in autostart settings so new messages and calls always come through.", false},
}};

// Permission key -> its state text; empty at start.
inline veltra::GlobalSignal<std::map<std::string, std::string, std::less<>>> PERMISSION_STATES{
    [] { return std::map<std::string, std::string, std::less<>>{}; }};

// On only for "granted", "enabled", "ok", "authorized" or "true", once
// trimmed and with its ASCII letters lower-cased; a missing key is off.
bool permission_on(std::string_view key);

// One row per shown kind, in table order.
std::vector<veltra::Element> permission_rows();

veltra::Element PermissionsSection();

}  // namespace tavik::home_settings
