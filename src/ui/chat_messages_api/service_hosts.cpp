/*
 * Picks the hosts requests go to: the configuration's, unless a scoped override is alive.
 * Overrides nest, each restoring the one it found, so they must end in reverse order.
 */
#include "src/ui/chat_messages_api/service_hosts.h"

#include <string_view>
#include <utility>

#include "veltra/fatal.h"
#include "veltra/main_thread.h"

namespace tavik::api {

namespace {

const config::ServiceHosts* g_override = nullptr;

bool is_loopback(std::string_view host) {
  // Drops the port: "localhost:8443" gives "localhost". Without a colon, find returns npos and the
  // whole host stays.
  const std::string_view name = host.substr(0, host.find(':'));
  return name == "localhost" || name.starts_with("127.");
}

}  // namespace

const config::ServiceHosts& service_hosts() {
  veltra::assert_main_thread("service_hosts");
  return g_override ? *g_override : config::app_config().services;
}

namespace testing {

ScopedServiceHosts::ScopedServiceHosts(config::ServiceHosts hosts)
    : previous_(g_override), hosts_(std::move(hosts)) {
  veltra::assert_main_thread("ScopedServiceHosts");
  if (hosts_.test_ca_file &&
      !(is_loopback(hosts_.chat_api) && is_loopback(hosts_.accounts) && is_loopback(hosts_.media))) {
    veltra::fatal("a test CA is trusted only for loopback service hosts");
  }
  // Points into this object, which is why it cannot be copied.
  g_override = &hosts_;
}

ScopedServiceHosts::~ScopedServiceHosts() { g_override = previous_; }

}  // namespace testing

}  // namespace tavik::api
