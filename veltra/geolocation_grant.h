#pragma once
// The page may read the device position only while the user waits for it.
// A feature that asks the page for the position (a location share, a search
// of people nearby, the location settings) holds a grant for as long as its
// page script runs; the host allows the program's own page a position
// request while any grant is held and refuses every other one. Main thread
// only.
//
//   veltra::GeolocationGrant grant;  // until the answer is in
//   auto answer = co_await veltra::evaluate(script)->recv();

namespace veltra {

class GeolocationGrant {
 public:
  GeolocationGrant();
  ~GeolocationGrant();
  GeolocationGrant(const GeolocationGrant&) = delete;
  GeolocationGrant& operator=(const GeolocationGrant&) = delete;
};

// Whether any grant is held now.
bool geolocation_granted();

}  // namespace veltra
