/*
 * The hosts are written only together with a certificate file; a configuration that names no file
 * leaves both fields of the passed config as they were.
 */
#include "desktop_host/test_certificate.h"

#include "config/app_config.h"

namespace tavik::desktop_host {

void apply_test_certificate_from_config(Config& config) {
  const config::AppConfig& app = config::app_config();
  if (!app.services.test_server_certificate_file) return;
  config.test_certificate_file = *app.services.test_server_certificate_file;
  config.test_certificate_hosts = config::test_certificate_hosts(app);
}

}  // namespace tavik::desktop_host
