/*
 * Turns a maps link into the address of an embedded map or Street View, or gives none so that the
 * caller can try other kinds. maps_embed_for_link first checks host and path with is_maps_link,
 * then tries a viewpoint, "/@" coordinates, search keys and path words in that order, and the
 * first value found wins. These are searched for in the whole link text, not only in its path.
 * Text copied from the link goes through strip_markup_chars before it enters an address, and its
 * percent-encoding stays as written.
 */
#include "src/ui/link_embeds/maps_links.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "src/models/decimal.h"
#include "src/models/white_space.h"
#include "src/ui/link_embeds/host_match.h"

namespace tavik::link_embeds {

namespace {

constexpr int kDefaultZoom = 15;

bool is_maps_link(const LinkParts& link, const config::MapsService& maps) {
  const bool maps_path = ascii_istarts_with(link.path, "/maps");
  // The places this program sends are pages of the embed host, as configured
  // (a port included): they read back as places wherever the host runs.
  if (maps_path && !maps.embed_host.empty() && link.host == ascii_lower(maps.embed_host)) return true;
  // split_link leaves a port or user info in the host, so from here on only bare host names can
  // match.
  if (link.host.find_first_of("@:") != std::string::npos) return false;
  // The host alone is enough here: links on these hosts need no "/maps" in their path.
  if (host_in(maps.app_short_link_hosts, link.host)) return true;
  return maps_path && (host_in(maps.search_hosts, link.host) || host_in(maps.shortener_hosts, link.host));
}

struct Coordinates {
  double latitude;
  double longitude;
};

// Gives a point only when both texts parse and lie in range. The limits themselves are allowed, so
// a latitude of 90 passes and 95 gives none.
std::optional<Coordinates> coordinates(std::string_view latitude, std::string_view longitude) {
  auto lat = models::parse_f64(latitude);
  auto lng = models::parse_f64(longitude);
  // Written so that NaN fails too.
  if (!lat || !lng || !(*lat >= -90 && *lat <= 90) || !(*lng >= -180 && *lng <= 180)) return std::nullopt;
  return Coordinates{*lat, *lng};
}

// The result has at least one piece, since empty text gives one empty piece; "a,,b" gives three,
// with an empty one in the middle.
std::vector<std::string_view> split_commas(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto comma = text.find(',');
    pieces.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return pieces;
    text.remove_prefix(comma + 1);
  }
}

// "map_action=pano" links name their street view point with "viewpoint=".
std::optional<std::string> street_view_point(std::string_view text, const config::MapsService& maps) {
  constexpr std::string_view kViewpoint = "viewpoint=";
  if (text.find("map_action=pano") == std::string_view::npos) return std::nullopt;
  const auto at = text.find(kViewpoint);
  if (at == std::string_view::npos) return std::nullopt;
  // The point is copied as written: "48.8584,2.2945&heading=90" is cut at "&" and keeps its four
  // decimals. Stripping comes before the range check so that the text checked is the text that
  // goes into the address.
  const std::string location = strip_markup_chars(cut_at_any(text.substr(at + kViewpoint.size()), "&#"));
  const auto comma = location.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const std::string_view view(location);
  if (!coordinates(view.substr(0, comma), view.substr(comma + 1))) return std::nullopt;
  return maps_streetview_embed_url(maps, location);
}

// "/@" latitude "," longitude ["," zoom "z" | ",3a" ...] from map views.
std::optional<std::string> at_coordinates(std::string_view text, const config::MapsService& maps) {
  const auto at = text.find("/@");
  if (at == std::string_view::npos) return std::nullopt;
  const auto pieces = split_commas(cut_at_any(text.substr(at + 2), "/?#"));
  if (pieces.size() < 2) return std::nullopt;
  auto where = coordinates(models::trim_white_space(pieces[0]), models::trim_white_space(pieces[1]));
  if (!where) return std::nullopt;
  // Written from the parsed numbers, so no character of the link itself enters the address on this
  // path.
  const std::string location = fmt::format("{:.6f},{:.6f}", where->latitude, where->longitude);
  if (pieces.size() == 2) return maps_place_embed_url(maps, location, kDefaultZoom);
  // Must come before the zoom is read, as "3a" marks a Street View position and not a zoom.
  if (pieces[2] == "3a") return maps_streetview_embed_url(maps, location);
  std::string_view zoom_text = models::trim_white_space(pieces[2]);
  while (zoom_text.ends_with('z')) zoom_text.remove_suffix(1);
  int zoom = kDefaultZoom;
  if (auto value = models::parse_f64(zoom_text)) {
    // Halves round away from zero, so 16.5 becomes 17. The range is tested on the double because
    // casting one that does not fit an int is undefined; NaN fails the test as well. A zoom out of
    // range is not clamped but leaves the default, so "30z" gives 15.
    const double rounded = std::round(*value);
    if (rounded >= 1 && rounded <= 21) zoom = static_cast<int>(rounded);
  }
  return maps_place_embed_url(maps, location, zoom);
}

// A search text after one of the keys, up to the first of the stops.
std::optional<std::string> value_after(std::string_view text, std::string_view lower_text,
                                       std::string_view key, std::string_view stops) {
  // The key is found in the lower-cased copy and the value cut from the original at the same
  // position, so "Q=Berlin" matches and keeps its capital. This relies on both texts having the
  // same length.
  const auto at = lower_text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string value =
      strip_markup_chars(models::trim_white_space(cut_at_any(text.substr(at + key.size()), stops)));
  if (value.empty()) return std::nullopt;
  return value;
}

}  // namespace

// The query goes in as given, so callers strip it first or build it from numbers.
std::string maps_place_embed_url(const config::MapsService& maps, std::string_view query, int zoom) {
  return fmt::format("https://{}/maps/embed/v1/place?key={}&q={}&zoom={}", maps.embed_host, maps.api_key,
                     query, std::clamp(zoom, 1, 21));
}

std::string maps_place_embed_url(std::string_view query, int zoom) {
  return maps_place_embed_url(config::app_config().maps, query, zoom);
}

std::string maps_streetview_embed_url(const config::MapsService& maps, std::string_view location) {
  return fmt::format("https://{}/maps/embed/v1/streetview?key={}&location={}", maps.embed_host, maps.api_key,
                     location);
}

std::string maps_streetview_embed_url(std::string_view location) {
  return maps_streetview_embed_url(config::app_config().maps, location);
}

std::optional<std::string> maps_embed_for_link(std::string_view text, const LinkParts& link,
                                               const config::MapsService& maps) {
  if (!is_maps_link(link, maps)) return std::nullopt;
  if (auto url = street_view_point(text, maps)) return url;
  if (auto url = at_coordinates(text, maps)) return url;
  const std::string lower_text = ascii_lower(text);
  // The order of the keys decides, not their order in the link: "ll=1,2&q=Rome" gives "Rome". A
  // key whose value is empty is passed over for the next one.
  for (std::string_view key : std::array<std::string_view, 4>{"q=", "query=", "ll=", "destination="}) {
    if (auto value = value_after(text, lower_text, key, "&#"))
      return maps_place_embed_url(maps, *value, kDefaultZoom);
  }
  // Reached only when no key gave a value. A path word's value also ends at the next "/", so
  // "/search/?api=1" yields nothing.
  for (std::string_view key : std::array<std::string_view, 2>{"/place/", "/search/"}) {
    if (auto value = value_after(text, lower_text, key, "/?#")) {
      return maps_place_embed_url(maps, *value, kDefaultZoom);
    }
  }
  return std::nullopt;
}

}  // namespace tavik::link_embeds
