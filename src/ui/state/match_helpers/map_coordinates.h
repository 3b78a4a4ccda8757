#pragma once
// The place a maps link points at, for the link embeds: a search link
// (the maps domain followed at once by "/maps?q=") or a panorama link
// ("map_action=pano" with "viewpoint="). A link without coordinates gives
// none and is shown unchanged. Pure.

#include <optional>
#include <string_view>

#include "config/app_config.h"

namespace tavik::match_helpers {

struct MapCoordinates {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const MapCoordinates&) const = default;
};

// Finite, latitude in [-90, 90] and longitude in [-180, 180], bounds
// included; anything else gives none. The maps domain is the first of the
// service's search hosts (its bare domain); anything may stand before it.
// A search link whose coordinate text does not parse gives none: the
// panorama form is not tried for it.
std::optional<MapCoordinates> parse_map_coordinates(std::string_view link, const config::MapsService& maps);
std::optional<MapCoordinates> parse_map_coordinates(std::string_view link);

}  // namespace tavik::match_helpers
