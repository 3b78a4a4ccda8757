/*
 * Parses the fake configuration on the first call and returns that same object from then on; a
 * parse error goes to veltra::fatal.
 */
#include "config/testing/fake_config.h"

#include "veltra/fatal.h"

namespace tavik::config {
extern const std::string_view kFakeConfigJson;
}  // namespace tavik::config

namespace tavik::config::testing {

const AppConfig& fake_app_config() {
  static const AppConfig config = [] {
    auto parsed = parse_app_config(kFakeConfigJson);
    if (!parsed) veltra::fatal("fake_config.json: " + parsed.error());
    return *parsed;
  }();
  return config;
}

}  // namespace tavik::config::testing
