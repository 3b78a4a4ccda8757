#include "src/ui/state/match_helpers/map_coordinates.h"

#include <cmath>
#include <string>

#include "src/models/decimal.h"

namespace tavik::match_helpers {

namespace {

// Decimal text only: parse_f64 also reads "inf" and "nan", which no maps
// link means.
std::optional<double> decimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
      return std::nullopt;
  auto value = models::parse_f64(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<MapCoordinates> coordinates_of(std::string_view text) {
  text = text.substr(0, text.find_first_of("&#"));
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto latitude = decimal(text.substr(0, comma));
  const auto longitude = decimal(text.substr(comma + 1));
  if (!latitude || !longitude) return std::nullopt;
  if (*latitude < -90 || *latitude > 90 || *longitude < -180 || *longitude > 180) return std::nullopt;
  return MapCoordinates{*latitude, *longitude};
}

}  // namespace

std::optional<MapCoordinates> parse_map_coordinates(std::string_view link, const config::MapsService& maps) {
  if (!maps.search_hosts.empty() && !maps.search_hosts.front().empty()) {
    const std::string search = maps.search_hosts.front() + "/maps?q=";
    if (const auto at = link.find(search); at != std::string_view::npos)
      return coordinates_of(link.substr(at + search.size()));
  }
  if (link.find("map_action=pano") == std::string_view::npos) return std::nullopt;
  constexpr std::string_view kViewpoint = "viewpoint=";
  const auto at = link.find(kViewpoint);
  if (at == std::string_view::npos) return std::nullopt;
  return coordinates_of(link.substr(at + kViewpoint.size()));
}

std::optional<MapCoordinates> parse_map_coordinates(std::string_view link) {
  return parse_map_coordinates(link, config::app_config().maps);
}

}  // namespace tavik::match_helpers
