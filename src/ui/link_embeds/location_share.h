#pragma once
// Sending a place or a Street View position from the location share: the
// message body is the maps page of the point, and the send waits for the PIN
// when the "send_location" switch is on and a PIN is set. Main thread only.

#include <functional>
#include <string>

#include "config/app_config.h"

namespace tavik::link_embeds {

struct LocationShare {
  std::string body;      // the maps page the message carries
  std::string question;  // "Send this Street View?" or "Send this location?"
};

LocationShare location_share(const config::MapsService& maps, bool street_view, double latitude,
                             double longitude);

// Builds the share and hands its body to `send` (the caller's send task for
// its chat), at once or after the PIN prompt confirms it.
void confirm_send_location(bool street_view, double latitude, double longitude,
                           std::function<void(std::string body)> send);

}  // namespace tavik::link_embeds
