#include "veltra/geolocation_grant.h"

#include "veltra/main_thread.h"

namespace veltra {

namespace {

// Grants held now. Not account state: a grant ends with the task that holds it.
int& held() {
  static int count = 0;
  return count;
}

}  // namespace

GeolocationGrant::GeolocationGrant() {
  assert_main_thread("GeolocationGrant");
  ++held();
}

GeolocationGrant::~GeolocationGrant() { --held(); }

bool geolocation_granted() {
  assert_main_thread("geolocation_granted");
  return held() > 0;
}

}  // namespace veltra
