#pragma once
// The hosts of the accounts service, the chat API and the media service:
// the configuration's (config/), or the ones a test points at the local
// stand-in. Main thread only.

#include "config/app_config.h"

namespace tavik::api {

const config::ServiceHosts& service_hosts();

namespace testing {

// Points every request at `hosts` (the stand-in) while it lives. A test CA
// is accepted only with loopback hosts.
class ScopedServiceHosts {
 public:
  explicit ScopedServiceHosts(config::ServiceHosts hosts);
  ~ScopedServiceHosts();
  ScopedServiceHosts(const ScopedServiceHosts&) = delete;
  ScopedServiceHosts& operator=(const ScopedServiceHosts&) = delete;

 private:
  const config::ServiceHosts* previous_;
  config::ServiceHosts hosts_;
};

}  // namespace testing

}  // namespace tavik::api
