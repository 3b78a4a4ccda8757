// Which position requests the host lets through: the program's own page,
// while a feature holds a grant.
#include "desktop_host/geolocation.h"

#include <gtest/gtest.h>

#include "veltra/geolocation_grant.h"

namespace tavik::desktop_host {
namespace {

TEST(Geolocation, OnlyTheOwnPageWhileARequestRuns) {
  struct Case {
    const char* page;
    bool granted;
    bool allowed;
  };
  const Case cases[] = {
      {"veltra://app/index.html", true, true},
      {"veltra://app/index.html", false, false},
      {"https://maps.example/maps?q=1,2", true, false},
      {"", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geolocation_allowed(c.page, c.granted), c.allowed) << c.page << " " << c.granted;
  }
}

}  // namespace
}  // namespace tavik::desktop_host
