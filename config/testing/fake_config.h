#pragma once
// A configuration with fake hosts under ".test", for tests and fuzz targets
// (config/testing/fake_config.json).

#include "config/app_config.h"

namespace tavik::config::testing {

const AppConfig& fake_app_config();

}  // namespace tavik::config::testing
