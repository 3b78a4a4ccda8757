/*
 * Turns a "[loc]" body into checked coordinates, an optional number and a label. The fields are
 * judged in turn, and one bad value rejects the whole body instead of giving a partial location.
 */
#include "src/ui/body_markers/location_marker.h"

#include <fmt/format.h>

#include "src/models/decimal.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/marker_fields.h"

namespace tavik::body_markers {

std::optional<LocationMarker> parse_location_marker(std::string_view body) {
  constexpr std::string_view kOpen = "[loc]";
  if (!body.starts_with(kOpen)) return std::nullopt;
  // The fourth piece keeps any further "|", so a label may contain one.
  const auto fields = split_fields(body.substr(kOpen.size()), '|', 4);
  if (fields.size() < 2) return std::nullopt;
  auto latitude = models::parse_f64(models::trim_white_space(fields[0]));
  auto longitude = models::parse_f64(models::trim_white_space(fields[1]));
  // Written so that NaN fails too.
  if (!latitude || !longitude || !(*latitude >= -90 && *latitude <= 90) ||
      !(*longitude >= -180 && *longitude <= 180)) {
    return std::nullopt;
  }
  LocationMarker location{*latitude, *longitude, std::nullopt, {}};
  if (fields.size() > 2) {
    const std::string_view number = models::trim_white_space(fields[2]);
    // A blank number counts as not given, while one that does not parse voids the marker:
    // "1|2||Home" is good, "1|2|x|Home" is not.
    if (!number.empty()) {
      location.number = models::parse_f64(number);
      if (!location.number) return std::nullopt;
    }
  }
  if (fields.size() > 3) location.label = std::string(fields[3]);
  // For 1.5 and -2 the label becomes "1.50000, -2.00000".
  if (location.label.empty()) location.label = fmt::format("{:.5f}, {:.5f}", *latitude, *longitude);
  return location;
}

}  // namespace tavik::body_markers
