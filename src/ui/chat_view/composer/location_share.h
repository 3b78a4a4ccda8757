#pragma once
// The attachment menu's Location: the page looks for the device position
// and, at once, for the network's approximate one; the user then picks
// which place (or its Street View) goes out as a maps link. Main thread
// only.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/app_config.h"
#include "src/ui/chat_view/composer/attach_menu.h"
#include "veltra/task.h"

namespace tavik::chat_view {

struct Coordinates {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const Coordinates&) const = default;
};

// Both finite, latitude within -90..90 and longitude within -180..180.
bool valid_coordinates(double latitude, double longitude);

enum class LocationChoice {
  ApproximatePlace,
  AccuratePlace,
  ApproximateStreetView,
  AccurateStreetView,
  OpenSettings
};

struct LocationOption {
  std::string label;
  LocationChoice choice;
  bool primary = false;
  bool operator==(const LocationOption&) const = default;
};

// The dialog the search's answer leads to, with the pairs its choices send.
struct LocationDialog {
  std::string title;
  std::string message;
  std::optional<std::string> preview_url;
  std::vector<LocationOption> options;
  std::optional<Coordinates> accurate;
  std::optional<Coordinates> approximate;  // only a valid pair
  bool operator==(const LocationDialog&) const = default;
};

// A toast text when the device answered "ok" without a usable pair, else
// the dialog. `maps` gives the preview frame's host.
std::variant<std::string, LocationDialog> location_offer(const nlohmann::json& answer,
                                                         const config::MapsService& maps);

// The search script with the services' hosts in front.
std::string location_search_script(const std::vector<std::string>& hosts);

// Runs the search and offers the dialog; spawned in the root scope by the
// menu's Location.
veltra::Task<void> share_location_task(AttachMenuProps props);

// What a choice of the dialog does.
void run_location_choice(const AttachMenuProps& props, const LocationDialog& dialog, LocationChoice choice);

}  // namespace tavik::chat_view
