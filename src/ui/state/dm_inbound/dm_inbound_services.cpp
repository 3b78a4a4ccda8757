/*
 * Keeps the process's one set of DM callbacks behind a setter and a read-only getter, through
 * which the inbound step reaches chat opening.
 */
#include "src/ui/state/dm_inbound/dm_inbound_services.h"

#include <utility>
#include "veltra/hook_registry.h"

namespace tavik::dm_inbound {

namespace {

// Installed once for the process.
DmInboundServices& installed_services() {
  // Constructed on the first call, so no caller can reach it unbuilt.
  static DmInboundServices services;
  return services;
}

}  // namespace

void set_dm_inbound_services(DmInboundServices services) { installed_services() = std::move(services); }

const DmInboundServices& dm_inbound_services() { return installed_services(); }

VELTRA_REGISTER_HOOKS(DmInboundServices, &installed_services(), is_self_account,
                      lookup_dm_peer_account_number);

}  // namespace tavik::dm_inbound
