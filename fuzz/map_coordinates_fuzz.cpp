// Arbitrary text read as a maps link. Besides not crashing: the result is
// none or a pair of finite numbers within the latitude and longitude ranges,
// and the same text gives the same answer again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/testing/fake_config.h"
#include "src/ui/state/match_helpers/map_coordinates.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto& maps = tavik::config::testing::fake_app_config().maps;
  const auto place = tavik::match_helpers::parse_map_coordinates(text, maps);
  check(place == tavik::match_helpers::parse_map_coordinates(text, maps));
  if (!place) return 0;
  check(std::isfinite(place->latitude) && std::isfinite(place->longitude));
  check(place->latitude >= -90 && place->latitude <= 90);
  check(place->longitude >= -180 && place->longitude <= 180);
  return 0;
}
