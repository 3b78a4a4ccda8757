/*
 * Turns a point into a message body and a matching question, then hands the PIN gate a callback
 * that owns both the body and the send task, so they outlive this call when a prompt delays the
 * send.
 */
#include "src/ui/link_embeds/location_share.h"

#include <utility>

#include "src/ui/link_embeds/maps_addresses.h"
#include "src/ui/pin_gate/pin_gate.h"

namespace tavik::link_embeds {

LocationShare location_share(const config::MapsService& maps, bool street_view, double latitude,
                             double longitude) {
  if (street_view) return {maps_streetview_page(maps, latitude, longitude), "Send this Street View?"};
  return {maps_place_page(maps, latitude, longitude), "Send this location?"};
}

void confirm_send_location(bool street_view, double latitude, double longitude,
                           std::function<void(std::string body)> send) {
  LocationShare share = location_share(config::app_config().maps, street_view, latitude, longitude);
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.send_location, std::move(share.question), "Send",
                      [send = std::move(send), body = std::move(share.body)] {
                        // Calling an empty std::function throws, so an empty send is skipped.
                        if (send) send(body);
                      });
}

}  // namespace tavik::link_embeds
