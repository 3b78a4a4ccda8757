#pragma once
// The device position for the page. The view asks the host before the page
// may read it: the program's own page is allowed while a feature holds a
// grant (veltra/geolocation_grant.h), that is while a position request the
// user started runs; every other request is refused, and a frame of another
// origin is refused by the engine's own policy before it asks. Positions come
// from the web engine's GeoClue client where the desktop runs the geoclue
// service; without it the request fails, which the page reads as "the
// position is unavailable". A test configuration may name a fixed position
// instead (services.test_position, loopback services only), which the host
// then gives through the engine's geolocation manager.

#include <webkit2/webkit2.h>

#include <optional>
#include <string_view>

#include "desktop_host/config.h"

namespace tavik::desktop_host {

// Sets config's test position from the process's configuration; leaves it
// empty when it names none.
void apply_test_position_from_config(Config& config);

// Answers the view's geolocation "permission-request" as above, and the
// context's requests for positions: refused without a grant, the test
// position when one is set, else the engine's GeoClue client.
void answer_geolocation(WebKitWebContext* context, WebKitWebView* view,
                        const std::optional<DevicePosition>& test_position);

// Whether a position request from a page at `page_uri` may go ahead now.
bool geolocation_allowed(std::string_view page_uri, bool granted);

}  // namespace tavik::desktop_host
