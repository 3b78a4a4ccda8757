/*
 * Passes each part of the store's process-wide state to its own reset, including the database
 * name, so a later init may choose another.
 */
#include "client_store/testing/reset_store.h"

#include "client_store/state_reset.h"

namespace app_client_store::testing {

void reset_store() {
  detail::reset_durable_state();
  detail::reset_store_ready();
  detail::reset_flush_hook();
  detail::reset_key_subscribers();
  detail::reset_pending_writes();
  detail::reset_store_map();
  detail::reset_deferred_writes();
  detail::reset_db_name();
}

}  // namespace app_client_store::testing
