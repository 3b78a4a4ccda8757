#pragma once
// Addresses of the maps service for one point, on its embed host over https:
// the place page, the embedded map and the Street View page. The fixed forms
// write both coordinates with exactly six decimals (a shared location, a
// location share); the button forms write them in their shortest decimal
// form (what a link's buttons open).

#include <string>
#include <string_view>

#include "config/app_config.h"

namespace tavik::link_embeds {

// "https://{host}/maps?q={lat},{lng}".
std::string maps_place_page(const config::MapsService& maps, double latitude, double longitude);
// "https://{host}/maps/embed/v1/place?key={key}&q={lat},{lng}&zoom=15".
std::string maps_place_embed(const config::MapsService& maps, double latitude, double longitude);
// "https://{host}/maps/@?api=1&map_action=pano&viewpoint={lat},{lng}".
std::string maps_streetview_page(const config::MapsService& maps, double latitude, double longitude);

// The same pages with the coordinates in their shortest decimal form
// ("1.5", "103", "-0.25").
std::string maps_place_page_shortest(const config::MapsService& maps, double latitude, double longitude);
std::string maps_streetview_page_shortest(const config::MapsService& maps, double latitude, double longitude);

// The shortest decimal text that reads back as the same number, never in
// exponent form.
std::string shortest_decimal(double value);

// True when the text begins "http://" or "https://" (any case) and holds no
// ASCII white space or control character: the only addresses a message may
// put into a `src` or `href` (the page gets them as attribute values, never
// as markup).
bool is_web_address(std::string_view text);

}  // namespace tavik::link_embeds
