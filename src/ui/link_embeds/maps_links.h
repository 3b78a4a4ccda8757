#pragma once
// Links of the maps service, turned into its embed URLs: a place (a search
// text or coordinates) at a zoom, or a street view at coordinates.

#include <optional>
#include <string>
#include <string_view>

#include "config/app_config.h"
#include "src/ui/link_embeds/link_text.h"

namespace tavik::link_embeds {

// "https://" embed host "/maps/embed/v1/place?key=" key "&q=" query
// "&zoom=" zoom, the zoom clamped to 1..21.
std::string maps_place_embed_url(const config::MapsService& maps, std::string_view query, int zoom);
std::string maps_place_embed_url(std::string_view query, int zoom);

// "https://" embed host "/maps/embed/v1/streetview?key=" key "&location=" location.
std::string maps_streetview_embed_url(const config::MapsService& maps, std::string_view location);
std::string maps_streetview_embed_url(std::string_view location);

// The embed URL of a maps link, or none when the link is on no maps host or
// names neither a place nor coordinates in range. The text is the whole link.
std::optional<std::string> maps_embed_for_link(std::string_view text, const LinkParts& link,
                                               const config::MapsService& maps);

}  // namespace tavik::link_embeds
