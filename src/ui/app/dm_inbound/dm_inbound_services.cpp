/*
 * Holds one set of services for the whole process. Setting replaces it whole; until then readers
 * get a default-constructed set.
 */
#include "src/ui/app/dm_inbound/dm_inbound_services.h"

#include <utility>

namespace tavik::dm_inbound {

namespace {

// Installed once for the process.
DmInboundServices& installed_services() {
  static DmInboundServices services;
  return services;
}

}  // namespace

void set_dm_inbound_services(DmInboundServices services) { installed_services() = std::move(services); }

const DmInboundServices& dm_inbound_services() { return installed_services(); }

}  // namespace tavik::dm_inbound
