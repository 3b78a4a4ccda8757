#pragma once
// The test service's certificate for the web engine, from the configuration:
// only a test configuration (loopback services) names one.

#include "desktop_host/config.h"

namespace tavik::desktop_host {

// Sets config's test certificate and its hosts from the process's
// configuration; leaves them empty when it names none.
void apply_test_certificate_from_config(Config& config);

}  // namespace tavik::desktop_host
