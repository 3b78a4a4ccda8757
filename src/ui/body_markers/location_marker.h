#pragma once
// Shared locations: "[loc]" latitude "|" longitude "|" number "|" label, in
// decimal degrees; the number is optional and the label free text.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::body_markers {

struct LocationMarker {
  double latitude = 0;
  double longitude = 0;
  std::optional<double> number;  // its meaning belongs to the writer
  std::string label;
  bool operator==(const LocationMarker&) const = default;
};

// None unless both coordinates are decimals within -90..90 and -180..180
// (bounds included) and the number, when given, is a decimal. An empty label
// becomes the two coordinates with five decimals, joined by ", ".
std::optional<LocationMarker> parse_location_marker(std::string_view body);

}  // namespace tavik::body_markers
