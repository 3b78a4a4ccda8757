/*
 * Formats a point as page addresses on the configured embed host, and tests whether a text can
 * serve as a web address. Coordinates are written as given, with no range check. The embedded map
 * goes through maps_place_embed_url, so the key and the address format are kept in one place.
 */
#include "src/ui/link_embeds/maps_addresses.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "src/ui/link_embeds/link_text.h"
#include "src/ui/link_embeds/maps_links.h"

namespace tavik::link_embeds {

std::string maps_place_page(const config::MapsService& maps, double latitude, double longitude) {
  return fmt::format("https://{}/maps?q={:.6f},{:.6f}", maps.embed_host, latitude, longitude);
}

std::string maps_place_embed(const config::MapsService& maps, double latitude, double longitude) {
  return maps_place_embed_url(maps, fmt::format("{:.6f},{:.6f}", latitude, longitude), 15);
}

std::string maps_streetview_page(const config::MapsService& maps, double latitude, double longitude) {
  return fmt::format("https://{}/maps/@?api=1&map_action=pano&viewpoint={:.6f},{:.6f}", maps.embed_host,
                     latitude, longitude);
}

std::string shortest_decimal(double value) {
  // In fixed form the largest double has 309 digits before the point and the smallest has 324
  // decimal places, so 400 characters hold either one with its sign.
  std::array<char, 400> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (error != std::errc()) return fmt::format("{}", value);
  // to_chars writes no terminating zero, so the end pointer gives the length.
  return std::string(buffer.data(), end);
}

std::string maps_place_page_shortest(const config::MapsService& maps, double latitude, double longitude) {
  return fmt::format("https://{}/maps?q={},{}", maps.embed_host, shortest_decimal(latitude),
                     shortest_decimal(longitude));
}

std::string maps_streetview_page_shortest(const config::MapsService& maps, double latitude,
                                          double longitude) {
  return fmt::format("https://{}/maps/@?api=1&map_action=pano&viewpoint={},{}", maps.embed_host,
                     shortest_decimal(latitude), shortest_decimal(longitude));
}

bool is_web_address(std::string_view text) {
  if (!ascii_istarts_with(text, "https://") && !ascii_istarts_with(text, "http://")) return false;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the 0x20 test; the cast
    // lets UTF-8 text pass.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace tavik::link_embeds
